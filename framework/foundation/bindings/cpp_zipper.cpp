/*
 * Compresses and expands byte buffers, with both directions going through `Run`, which checks the
 * size, makes the native call, turns a bad status into an exception and copies the result out.
 */
#include "framework/foundation/bindings/cpp_zipper.h"

#include <fmt/core.h>

#include <limits>

#include "framework/foundation/bindings/cpp_buffer_guard.h"
#include "platform/core/error.h"

namespace keln::CppZipper {
namespace {

template <class Call>
Bytes Run(ByteSpan buffer, Call call) {
    // The native size is a signed 32-bit count, so 2147483648 bytes would arrive as a negative
    // number.
    if (buffer.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw OutOfRangeError(fmt::format("{} bytes are too many for a zlib stream here", buffer.size()));
    }
    CppBufferGuard guard;
    const int32_t status =
        call(buffer.empty() ? nullptr : buffer.data(), static_cast<int32_t>(buffer.size()), &guard.result);
    if (status == CppStatus::kBadLevel) throw ArgumentError(fmt::format("zip fail err: {0}", status));
    if (status != CppStatus::kOk) throw FormatError(fmt::format("zip fail err: {0}", status));
    const ByteSpan result = guard.bytes();
    // The span only views the guard's buffer, so the bytes are copied while the guard lives.
    return Bytes(result.begin(), result.end());
}

}  // namespace

Bytes Zip(ByteSpan buffer, int32_t level) {
    return Run(buffer, [level](const uint8_t* data, int32_t size, CppBuffer* result) {
        return ::cpp_zip(data, size, level, result);
    });
}

Bytes Unzip(ByteSpan buffer) { return Run(buffer, &::cpp_unzip); }

}  // namespace keln::CppZipper
