#pragma once

#include <cstdint>
#include <string_view>

#include "framework/foundation/math/hash_code.h"
#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"

namespace keln {

/// Writes byte records (see byte_reader.h) into a growable stream that it owns, which it may then replace by its zlib
/// stream. Every value but double. Writes go to the write position, overwrite what is there and extend the stream
/// past its end. One thread at a time.
///
/// The write operations answer the write position afterwards. After `Dispose` every call throws "stream disposed".
class ByteWriter {
public:
    ByteWriter() = default;

    int64_t position() const;
    /// Throws `OutOfRangeError` below the present length.
    void Reserve(int64_t capacity);

    /// `count` bytes from `offset`; a count of -1 is the whole array from `offset`. Throws `OutOfRangeError` for a
    /// part that is not inside the array.
    int64_t WriteBytes(ByteSpan bytes, int32_t offset = 0, int32_t count = -1);
    int64_t WriteBool(bool value);
    int64_t WriteByte(uint8_t value);
    int64_t WriteShort(int16_t value);
    int64_t WriteInt(int32_t value);
    int64_t WriteUint(uint32_t value);
    int64_t WriteLong(int64_t value);
    int64_t WriteFloat(float value);
    /// The UTF-8 byte count, then the bytes; empty text writes the count 0 alone.
    int64_t WriteString(std::string_view value);
    void WriteHash(const HashCode& code);
    /// The other writer's whole content, wherever it stands, as a child block. A writer may write itself.
    int64_t WriteChild(const ByteWriter& child);

    /// The next `len` bytes after the write position, which moves past them. Throws `OutOfRangeError` for more than
    /// there are.
    Bytes ToBuffer(int32_t len);
    /// The whole content; the position ends at its end.
    Bytes ToBuffer();

    /// Replaces the content by its zlib stream at `level` (-1 the default, else 0 to 9) and moves to its start.
    /// Throws "zip fail err: {status}" and changes nothing when the compressor refuses.
    ByteWriter& Compress(int32_t level = -1);
    /// Truncates the content to nothing.
    void Clear();
    void Dispose();

private:
    Bytes& Open();
    const Bytes& Open() const;
    int64_t Write(const void* bytes, size_t size);
    template <class T>
    int64_t WriteValue(T value) {
        return Write(&value, sizeof(T));
    }

    Bytes stream_;
    size_t position_ = 0;
    bool disposed_ = false;
};

}  // namespace keln
