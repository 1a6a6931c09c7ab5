#pragma once

#include "framework/foundation/serialize/byte_reader.h"
#include "native/tarnvek.h"

namespace keln {

/// Reads native memory in place, such as a `CppBuffer` from the file services. It borrows the memory: the caller
/// keeps it alive and unchanged until reading ends. Unlike `ByteReader`, it refuses reads of 0 bytes, an empty child
/// block included.
class UnsafeByteReader : public detail::WindowReader {
public:
    explicit UnsafeByteReader(const CppBuffer& buffer) : UnsafeByteReader(buffer.ptr, 0, buffer.size) {}
    /// Throws `OutOfRangeError` for a negative offset or size, or a window that no memory could hold.
    UnsafeByteReader(const uint8_t* buffer, int32_t offset, int32_t size);

    /// A length of 0 or less gives the empty string, untested.
    std::string ReadChars(int32_t len) override;
    std::shared_ptr<IByteReader> ReadChild() override;
    /// The unread rest; throws "Out of Range" when the reader stands past its end.
    Bytes ToBuffer() override;
    /// A negative length throws "Out of Range" before any other test.
    Bytes ReadBytes(int32_t len) override;

private:
    explicit UnsafeByteReader(detail::RecordWindow window) : WindowReader(window, false) {}
};

/// The primitives of `UnsafeByteReader` as a plain value, for records read in a loop without allocating. Copying
/// one copies its place. No disposal, text or copies.
class UnSafeByteReaderStruct {
public:
    UnSafeByteReaderStruct() = default;
    /// Throws as `UnsafeByteReader` does.
    UnSafeByteReaderStruct(const uint8_t* buffer, int32_t offset, int32_t size);

    int64_t byteAvailable() const { return window_.available(); }
    int32_t position() const { return window_.position(); }

    uint8_t ReadByte() { return window_.Read<uint8_t>(); }
    bool ReadBool() { return window_.Read<uint8_t>() != 0; }
    int16_t ReadShort() { return window_.Read<int16_t>(); }
    int32_t ReadInt() { return window_.Read<int32_t>(); }
    uint32_t ReadUint() { return window_.Read<uint32_t>(); }
    float ReadFloat() { return window_.Read<float>(); }
    int64_t ReadLong() { return window_.Read<int64_t>(); }
    double ReadDouble() { return window_.Read<double>(); }
    HashCode ReadHash() { return window_.ReadHash(); }
    void Reset() { window_.Reset(); }
    /// A reader of the next child block, which must not be empty; this one moves past it.
    UnSafeByteReaderStruct ReadStruct() { return UnSafeByteReaderStruct(window_.TakeChild(false)); }

private:
    explicit UnSafeByteReaderStruct(detail::RecordWindow window) : window_(window) {}

    detail::RecordWindow window_;
};

}  // namespace keln
