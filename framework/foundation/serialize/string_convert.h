#pragma once

#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"

namespace keln {

/// The text encoding of byte records: UTF-8 with no byte-order mark written. Any thread.
namespace StringConvert {

/// The text's bytes as they stand.
Bytes GetByte(std::string_view text);
/// Each malformed sequence becomes U+FFFD, so what comes out is always valid UTF-8. A leading byte-order mark stays
/// in the text as U+FEFF.
std::string GetString(ByteSpan bytes);

}  // namespace StringConvert
}  // namespace keln
