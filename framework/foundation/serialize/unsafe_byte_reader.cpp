/*
 * Checks a native pointer, offset and size once, then hands reading over to a window that both
 * reader types share in kind. Each read moves the window's position, so calls must follow the
 * order of the record's fields.
 */
#include "framework/foundation/serialize/unsafe_byte_reader.h"

#include <fmt/core.h>

#include "framework/foundation/serialize/string_convert.h"
#include "platform/core/error.h"

namespace keln {
namespace {

detail::RecordWindow NativeWindow(const uint8_t* buffer, int32_t offset, int32_t size) {
    // The sum is taken in 64 bits: offset 2147483647 with size 1 gives 2147483648 and is refused,
    // where 32 bits would overflow.
    if (offset < 0 || size < 0 || int64_t{offset} + size > INT32_MAX || (!buffer && size > 0)) {
        throw OutOfRangeError(fmt::format("no native window of {} bytes at {}", size, offset));
    }
    // The third value is an end, not a length: offset 8 and size 4 give 12.
    return {buffer, offset, offset + size};
}

[[noreturn]] void ThrowOutOfRange() { throw OutOfRangeError("Out of Range"); }

}  // namespace

UnsafeByteReader::UnsafeByteReader(const uint8_t* buffer, int32_t offset, int32_t size)
    : UnsafeByteReader(NativeWindow(buffer, offset, size)) {}

std::string UnsafeByteReader::ReadChars(int32_t len) {
    if (len <= 0) return {};
    return StringConvert::GetString(Take(len));
}

std::shared_ptr<IByteReader> UnsafeByteReader::ReadChild() {
    // The window constructor is private, out of reach of std::make_shared.
    return std::shared_ptr<UnsafeByteReader>(new UnsafeByteReader(Open().TakeChild(false)));
}

Bytes UnsafeByteReader::ToBuffer() {
    if (window_.position() > window_.end()) ThrowOutOfRange();
    const uint8_t* start = window_.data() + window_.position();
    return {start, start + window_.available()};
}

Bytes UnsafeByteReader::ReadBytes(int32_t len) {
    if (len < 0) ThrowOutOfRange();
    // Answered here because the window refuses reads of 0 bytes.
    if (len == 0) return {};
    const ByteSpan bytes = Take(len);
    return {bytes.begin(), bytes.end()};
}

UnSafeByteReaderStruct::UnSafeByteReaderStruct(const uint8_t* buffer, int32_t offset, int32_t size)
    : window_(NativeWindow(buffer, offset, size)) {}

}  // namespace keln
