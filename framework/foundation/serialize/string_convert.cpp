/*
 * Copies text to bytes unchecked and repairs only on the way back, so malformed text does not
 * survive a round trip.
 */
#include "framework/foundation/serialize/string_convert.h"

#include "platform/core/utf.h"

namespace keln::StringConvert {

Bytes GetByte(std::string_view text) {
    const ByteSpan bytes = AsBytes(text);
    return {bytes.begin(), bytes.end()};
}

std::string GetString(ByteSpan bytes) {
    const std::string_view text = AsText(bytes);
    return IsValidUtf8(text) ? std::string(text) : RepairUtf8(text);
}

}  // namespace keln::StringConvert
