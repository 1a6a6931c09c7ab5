#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/number_format.h"

namespace platform {

using FormatArgument = std::variant<Number, std::string_view>;

/// Fills the holes of a format that comes from content, or that needs the number formats of `FormatNumber`; our other
/// messages use fmt.
///
///     FormatComposite("{0}: {1,7:N0} {{gold}}", {name, 1500})      // "Lan:   1,500 {gold}"
///
/// A hole is `{index,width:format}`, the last two optional. The width counts UTF-16 units and pads with blanks, on
/// the right when negative. A text ignores the format. Nothing comes of a stray brace, an index without an argument,
/// a width beyond 1000 or a format that the number refuses.
std::optional<std::string> TryFormatComposite(std::string_view format, std::initializer_list<FormatArgument> arguments);
/// Appends the text to `text` instead, which is left as it was when nothing comes of the format. Allocates only to
/// grow `text`.
bool TryAppendComposite(std::string& text, std::string_view format, std::initializer_list<FormatArgument> arguments);
/// Throws a `FormatError` instead.
std::string FormatComposite(std::string_view format, std::initializer_list<FormatArgument> arguments);

}  // namespace platform
