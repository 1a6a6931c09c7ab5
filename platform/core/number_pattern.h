#pragma once

#include <string>
#include <string_view>

#include "platform/core/decimal_digits.h"

namespace platform::detail {

/// The pattern half of `FormatNumber`, which describes the language. Every text is a pattern, so this cannot fail.
std::string FormatByPattern(const DecimalDigits& value, std::string_view pattern);

}  // namespace platform::detail
