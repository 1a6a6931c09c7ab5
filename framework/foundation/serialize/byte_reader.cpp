/*
 * Reads byte records in place from a shared array. Each typed read goes through `Open`, which
 * refuses a disposed reader, and then through the window, which checks the size before it moves.
 * Child readers get a narrower window over the same array, and `Decompress` exchanges both array
 * and window.
 */
#include "framework/foundation/serialize/byte_reader.h"

#include <fmt/core.h>

#include "framework/foundation/serialize/byte_array_tools.h"
#include "framework/foundation/serialize/string_convert.h"
#include "platform/core/error.h"

namespace keln {
namespace detail {

void RecordWindow::Check(int64_t size, bool allowEmpty) const {
    // Compared with what is left rather than by adding to the position, so that no size can pass by overflow.
    if (size < (allowEmpty ? 0 : 1) || size > end_ - position_) {
        throw ArgumentOutOfRangeError("size", fmt::format("p:{}, size:{}, end:{}", position_, size, end_));
    }
}

RecordWindow& WindowReader::Open() {
    if (disposed_) throw InvalidOperationError("stream disposed");
    return window_;
}

std::string WindowReader::ReadString() {
    const int32_t size = ReadInt();
    // Returns before `Take`, which would throw for a negative size, and for 0 in a reader that
    // does not allow empty reads.
    if (size <= 0) return {};
    return StringConvert::GetString(Take(size));
}

}  // namespace detail

namespace {

detail::RecordWindow WindowOf(const std::shared_ptr<const Bytes>& data, int32_t offset, int32_t size) {
    if (!data) throw ArgumentError("a reader needs an array");
    const auto length = static_cast<int64_t>(data->size());
    // The sum is made in 64 bits, so offset 2147483647 with size 1 is refused instead of wrapping.
    if (offset < 0 || size < 0 || int64_t{offset} + size > length || length > INT32_MAX) {
        throw OutOfRangeError(
            fmt::format("bytes {} to {} lie outside an array of {}", offset, int64_t{offset} + size, length));
    }
    return {data->data(), offset, offset + size};
}

int32_t WholeLength(const std::shared_ptr<const Bytes>& data) {
    if (!data) throw ArgumentError("a reader needs an array");
    // -1 makes `WindowOf` refuse an array whose length an int32 cannot hold.
    return data->size() > INT32_MAX ? -1 : static_cast<int32_t>(data->size());
}

}  // namespace

// `data` is copied, not moved, because `WholeLength` reads it in the same argument list, where the
// order of evaluation is not fixed.
ByteReader::ByteReader(std::shared_ptr<const Bytes> data) : ByteReader(data, 0, WholeLength(data)) {}

ByteReader::ByteReader(std::shared_ptr<const Bytes> data, int32_t offset, int32_t size)
    : ByteReader(data, WindowOf(data, offset, size)) {}

ByteReader::ByteReader(std::shared_ptr<const Bytes> data, detail::RecordWindow window)
    : WindowReader(window, true), buffer_(std::move(data)) {}

std::string ByteReader::ReadChars(int32_t len) { return StringConvert::GetString(Take(len)); }

std::shared_ptr<IByteReader> ByteReader::ReadChild() {
    const detail::RecordWindow child = Open().TakeChild(true);
    // `make_shared` cannot reach the private constructor. The child holds the array itself, so it
    // outlives the parent and a later `Decompress` of the parent.
    return std::shared_ptr<ByteReader>(new ByteReader(buffer_, child));
}

Bytes ByteReader::ToBuffer() {
    const uint8_t* start = window_.data() + window_.begin();
    return {start, start + length()};
}

Bytes ByteReader::ReadBytes(int32_t len) {
    const ByteSpan bytes = Take(len);
    return {bytes.begin(), bytes.end()};
}

void ByteReader::Decompress() {
    const ByteSpan stream(window_.data() + window_.begin(), static_cast<size_t>(length()));
    auto inflated = std::make_shared<const Bytes>(ByteArrayTools::UnZip(stream));
    const detail::RecordWindow whole = WindowOf(inflated, 0, WholeLength(inflated));
    // Everything that can throw is done. The window points into the array, so the two must change
    // together.
    buffer_ = std::move(inflated);
    window_ = whole;
}

}  // namespace keln
