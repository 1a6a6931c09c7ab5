#pragma once

#include <string>
#include <string_view>

#include "platform/core/bytes.h"

namespace platform {

/// `bytes` in the character set of that name or alias ("ISO-8859-1", "windows-1258"), as UTF-8. What is malformed
/// becomes U+FFFD. Throws `ArgumentError` when no character set has the name. Any thread.
std::string DecodeText(ByteSpan bytes, std::string_view charset);

}  // namespace platform
