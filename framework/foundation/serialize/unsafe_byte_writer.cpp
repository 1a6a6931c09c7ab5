#include "framework/foundation/serialize/unsafe_byte_writer.h"

#include <fmt/core.h>

#include <cstring>

#include "platform/core/error.h"

namespace keln {

UnsafeByteWriter::UnsafeByteWriter(uint8_t* buffer, int32_t size) : end_(size), buffer_(buffer) {
    if (size < 0 || (!buffer && size > 0)) throw ArgumentError(fmt::format("no native buffer of {} bytes", size));
}

void UnsafeByteWriter::write_byte(const void* buf, int64_t size) {
    if (size < 0 || size > end_ - position_) {
        throw ArgumentOutOfRangeError("size", fmt::format("p:{}, size: {}, end: {}", position_, size, end_));
    }
    if (size == 0) return;
    // A block may come from a writer over the same memory, so the two may overlap.
    std::memmove(buffer_ + position_, buf, static_cast<size_t>(size));
    position_ += static_cast<int32_t>(size);
}

}  // namespace keln
