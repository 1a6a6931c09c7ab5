#pragma once

#include <string>
#include <string_view>

#include "platform/core/decimal_digits.h"

namespace platform::detail {

/// The pattern half of `FormatNumber`, which describes the language. Every text is a pattern, so this cannot fail.
/// Appends `value` written by `pattern` to `text`.
void AppendByPattern(std::string& text, const DecimalDigits& value, std::string_view pattern);

}  // namespace platform::detail
