#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"

// Bytes written as text.

namespace platform {

/// Two lower-case digits a byte, in order.
std::string ToHex(ByteSpan bytes);

/// The standard alphabet, padded, on one line.
std::string ToBase64(ByteSpan bytes);
/// Accepts exactly what `ToBase64` can write: no white space, no missing padding, no stray bits in the last digit.
std::optional<Bytes> FromBase64(std::string_view text);

}  // namespace platform
