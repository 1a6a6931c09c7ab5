#pragma once

#include "framework/foundation/vocabulary.h"
#include "native/tarnvek.h"
#include "platform/core/bytes.h"

/// zlib streams (RFC 1950) through the native library. Any thread.
namespace keln::CppZipper {

inline int32_t cpp_zip(const uint8_t* data, int32_t size, int32_t level, CppBuffer* result) {
    return ::cpp_zip(data, size, level, result);
}
inline int32_t cpp_unzip(const uint8_t* data, int32_t size, CppBuffer* result) {
    return ::cpp_unzip(data, size, result);
}

/// Level -1 (the default) to 9. Throws "zip fail err: 1" for any other level.
Bytes Zip(ByteSpan buffer, int32_t level);
/// One zlib stream, which other bytes may follow. Throws "zip fail err: -520" for a bad stream.
Bytes Unzip(ByteSpan buffer);

}  // namespace keln::CppZipper
