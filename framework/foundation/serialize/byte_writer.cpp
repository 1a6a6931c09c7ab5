/*
 * Builds a byte record in a stream that it owns. Every value ends in `Write`, which puts bytes at
 * the position and moves it, and `Open` guards the stream after disposal. Taking bytes out with
 * `ToBuffer` moves the same position, so it also decides where the next write lands.
 */
#include "framework/foundation/serialize/byte_writer.h"

#include <fmt/core.h>

#include <cstring>

#include "framework/foundation/serialize/byte_array_tools.h"
#include "platform/core/error.h"

namespace keln {
namespace {

/// Child blocks and strings carry an int32 count.
int32_t CountOf(size_t size) {
    if (size > INT32_MAX) throw OutOfRangeError(fmt::format("{} bytes are too many for one record", size));
    return static_cast<int32_t>(size);
}

}  // namespace

Bytes& ByteWriter::Open() {
    if (disposed_) throw InvalidOperationError("stream disposed");
    return stream_;
}

const Bytes& ByteWriter::Open() const { return const_cast<ByteWriter*>(this)->Open(); }

int64_t ByteWriter::position() const {
    Open();
    return static_cast<int64_t>(position_);
}

void ByteWriter::Reserve(int64_t capacity) {
    Bytes& stream = Open();
    // Compared while still signed, so a negative capacity throws here instead of turning into a
    // huge size.
    if (capacity < static_cast<int64_t>(stream.size())) {
        throw OutOfRangeError(fmt::format("capacity {} is below the length {}", capacity, stream.size()));
    }
    stream.reserve(static_cast<size_t>(capacity));
}

int64_t ByteWriter::Write(const void* bytes, size_t size) {
    Bytes& stream = Open();
    // With 10 bytes in the stream and the position at 8, writing 4 grows it to 12: two bytes are
    // overwritten and two added. Growing may move the stream, so `bytes` must not point into it.
    if (position_ + size > stream.size()) stream.resize(position_ + size);
    if (size > 0) std::memmove(stream.data() + position_, bytes, size);
    position_ += size;
    return static_cast<int64_t>(position_);
}

int64_t ByteWriter::WriteBytes(ByteSpan bytes, int32_t offset, int32_t count) {
    const auto length = static_cast<int64_t>(bytes.size());
    // For an array of 10 and a count of -1, offset 4 wants 6 bytes, while offset 12 wants -2 and
    // is refused.
    const int64_t wanted = count == -1 ? length - offset : count;
    if (offset < 0 || wanted < 0 || offset + wanted > length) {
        throw OutOfRangeError(fmt::format("{} bytes from {} lie outside an array of {}", count, offset, length));
    }
    return Write(bytes.data() + offset, static_cast<size_t>(wanted));
}

int64_t ByteWriter::WriteBool(bool value) { return WriteValue<uint8_t>(value ? 1 : 0); }
int64_t ByteWriter::WriteByte(uint8_t value) { return WriteValue(value); }
int64_t ByteWriter::WriteShort(int16_t value) { return WriteValue(value); }
int64_t ByteWriter::WriteInt(int32_t value) { return WriteValue(value); }
int64_t ByteWriter::WriteUint(uint32_t value) { return WriteValue(value); }
int64_t ByteWriter::WriteLong(int64_t value) { return WriteValue(value); }
int64_t ByteWriter::WriteFloat(float value) { return WriteValue(value); }

int64_t ByteWriter::WriteString(std::string_view value) {
    // `CountOf` throws before anything is written, so a text that is too long leaves the stream as
    // it was.
    WriteInt(CountOf(value.size()));
    return Write(value.data(), value.size());
}

void ByteWriter::WriteHash(const HashCode& code) {
    WriteUint(code.m0);
    WriteUint(code.m1);
    WriteUint(code.m2);
    WriteUint(code.m3);
}

int64_t ByteWriter::WriteChild(const ByteWriter& child) {
    // A copy, since writing may move the child's bytes when it is this writer.
    const Bytes content = child.Open();
    WriteInt(CountOf(content.size()));
    return Write(content.data(), content.size());
}

Bytes ByteWriter::ToBuffer(int32_t len) {
    const Bytes& stream = Open();
    // The subtraction cannot wrap: `Write` extends the stream to the position, and whatever
    // shortens or replaces the stream sets the position to 0.
    if (len < 0 || static_cast<size_t>(len) > stream.size() - position_) {
        throw OutOfRangeError(
            fmt::format("{} bytes asked for, {} written after position {}", len, stream.size() - position_, position_));
    }
    const auto start = stream.begin() + static_cast<ptrdiff_t>(position_);
    position_ += static_cast<size_t>(len);
    return {start, start + len};
}

Bytes ByteWriter::ToBuffer() {
    const Bytes& stream = Open();
    // The overload below copies from the position, so it has to start at 0.
    position_ = 0;
    return ToBuffer(CountOf(stream.size()));
}

ByteWriter& ByteWriter::Compress(int32_t level) {
    // Kept in a local until `Zip` has succeeded, so a throw leaves the content and the position
    // alone.
    Bytes compressed = ByteArrayTools::Zip(Open(), level);
    stream_ = std::move(compressed);
    position_ = 0;
    return *this;
}

void ByteWriter::Clear() {
    Open().clear();
    position_ = 0;
}

void ByteWriter::Dispose() {
    // Does not go through `Open`, so disposing twice is allowed.
    stream_ = Bytes();
    position_ = 0;
    disposed_ = true;
}

}  // namespace keln
