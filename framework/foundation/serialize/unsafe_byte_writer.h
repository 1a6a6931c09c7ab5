#pragma once

#include <cstdint>

#include "framework/foundation/vocabulary.h"

namespace keln {

/// Writes the primitives and raw bytes of byte records (see byte_reader.h) into a fixed native buffer that the caller
/// owns. A plain value: copying one copies its place. There is no uint, string or hash writer.
///
/// A write that does not fit throws `ArgumentOutOfRangeError` for "size" with the message
/// "p:{position}, size: {size}, end: {end}" and writes nothing.
class UnsafeByteWriter {
public:
    UnsafeByteWriter() = default;
    /// Throws `ArgumentError` for a negative size, or a size without a buffer.
    UnsafeByteWriter(uint8_t* buffer, int32_t size);

    int64_t byteAvailable() const { return end_ - position_; }
    /// The bytes written so far.
    int32_t Length() const { return position_; }
    uint8_t* buffer() const { return buffer_; }
    explicit operator bool() const { return buffer_ != nullptr; }

    void WriteByte(uint8_t value) { WriteValue(value); }
    void WriteBool(bool value) { WriteValue<uint8_t>(value ? 1 : 0); }
    void WriteShort(int16_t value) { WriteValue(value); }
    void WriteInt(int32_t value) { WriteValue(value); }
    void WriteFloat(float value) { WriteValue(value); }
    void WriteLong(int64_t value) { WriteValue(value); }
    void WriteDouble(double value) { WriteValue(value); }
    /// `size` raw bytes.
    void WriteBytes(const void* buf, int32_t size) { write_byte(buf, size); }
    /// `size` int32 values as they lie in memory: 4 bytes each.
    void WriteInts(const int32_t* buf, int32_t size) { write_byte(buf, int64_t{size} * 4); }
    /// What the other writer has written, with no count in front.
    void WriteBlock(const UnsafeByteWriter& block) { write_byte(block.buffer_, block.position_); }

private:
    template <class T>
    void WriteValue(T value) {
        write_byte(&value, sizeof(T));
    }
    void write_byte(const void* buf, int64_t size);

    int32_t position_ = 0;
    int32_t end_ = 0;
    uint8_t* buffer_ = nullptr;
};

}  // namespace keln
