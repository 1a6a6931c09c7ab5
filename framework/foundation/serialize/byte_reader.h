#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "framework/foundation/math/hash_code.h"
#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"

// Byte records: little-endian integers and IEEE floats with no gaps, a bool as one byte, a string as an int32 byte
// count and its UTF-8 bytes (a count of 0 or less is the empty string), a hash as four uint32 words, and a child block
// as an int32 byte count and the bytes of a nested record.
//
// A read that does not fit the rest of its window throws `ArgumentOutOfRangeError` for "size" with the message
// "p:{position}, size:{size}, end:{end}" and moves nothing, so no count from a file can reach past its bytes.

namespace keln {

static_assert(std::endian::native == std::endian::little, "Records are read in place as little-endian");

/// What format readers read through. One thread at a time; several readers may share one array or native buffer.
class IByteReader {
public:
    virtual ~IByteReader() = default;

    virtual uint8_t ReadByte() = 0;
    /// Any byte but 0 is true.
    virtual bool ReadBool() = 0;
    /// The next `len` bytes as text, with no count in front.
    virtual std::string ReadChars(int32_t len) = 0;
    virtual int16_t ReadShort() = 0;
    virtual int32_t ReadInt() = 0;
    virtual uint32_t ReadUint() = 0;
    virtual float ReadFloat() = 0;
    virtual int64_t ReadLong() = 0;
    virtual double ReadDouble() = 0;
    /// Count-prefixed.
    virtual std::string ReadString() = 0;
    virtual HashCode ReadHash() = 0;
    /// A reader of the next child block, over the same bytes: nothing is copied. The parent moves past the block.
    virtual std::shared_ptr<IByteReader> ReadChild() = 0;
    /// Back to the start of the window.
    virtual void Reset() = 0;
    /// A copy of the window's bytes; see each class for which.
    virtual Bytes ToBuffer() = 0;
    virtual Bytes ReadBytes(int32_t len) = 0;
    /// What is left of the window.
    virtual int32_t byteAvailable() const = 0;
    /// Every read fails afterwards with "stream disposed"; the bytes are untouched.
    virtual void Dispose() = 0;
};

namespace detail {

/// The bytes from `begin` to `end` of memory that the reader does not own, and the place of the next read. All three
/// places count from `data`. A plain value.
class RecordWindow {
public:
    RecordWindow() = default;
    RecordWindow(const uint8_t* data, int32_t begin, int32_t end)
        : data_(data), position_(begin), end_(end), begin_(begin) {}

    int32_t position() const { return position_; }
    int32_t begin() const { return begin_; }
    int32_t end() const { return end_; }
    int32_t available() const { return end_ - position_; }
    const uint8_t* data() const { return data_; }
    void Reset() { position_ = begin_; }

    /// Throws unless `size` fits what is left; a size of 0 only when `allowEmpty`.
    void Check(int64_t size, bool allowEmpty) const;
    /// Checks, and moves past the bytes.
    ByteSpan Take(int32_t size, bool allowEmpty) {
        Check(size, allowEmpty);
        const ByteSpan bytes(data_ + position_, static_cast<size_t>(size));
        position_ += size;
        return bytes;
    }
    template <class T>
    T Read() {
        T value;
        std::memcpy(&value, Take(sizeof(T), false).data(), sizeof(T));
        return value;
    }
    HashCode ReadHash() {
        const uint32_t m0 = Read<uint32_t>(), m1 = Read<uint32_t>(), m2 = Read<uint32_t>();
        return {m0, m1, m2, Read<uint32_t>()};
    }
    /// The window of the next child block; moves past it.
    RecordWindow TakeChild(bool allowEmpty) {
        const int32_t size = Read<int32_t>();
        const int32_t start = position_;
        Take(size, allowEmpty);
        return {data_, start, start + size};
    }

private:
    const uint8_t* data_ = nullptr;
    int32_t position_ = 0;
    int32_t end_ = 0;
    int32_t begin_ = 0;
};

/// What the two readers share. `allowEmpty` says whether a read of 0 bytes passes the window test.
class WindowReader : public IByteReader {
public:
    uint8_t ReadByte() override { return Open().Read<uint8_t>(); }
    bool ReadBool() override { return Open().Read<uint8_t>() != 0; }
    int16_t ReadShort() override { return Open().Read<int16_t>(); }
    int32_t ReadInt() override { return Open().Read<int32_t>(); }
    uint32_t ReadUint() override { return Open().Read<uint32_t>(); }
    float ReadFloat() override { return Open().Read<float>(); }
    int64_t ReadLong() override { return Open().Read<int64_t>(); }
    double ReadDouble() override { return Open().Read<double>(); }
    std::string ReadString() override;
    HashCode ReadHash() override { return Open().ReadHash(); }
    void Reset() override { window_.Reset(); }
    int32_t byteAvailable() const override { return window_.available(); }
    void Dispose() override { disposed_ = true; }

    /// Counts from the start of the memory, not of the window.
    int32_t position() const { return window_.position(); }

protected:
    WindowReader(RecordWindow window, bool allowEmpty) : window_(window), allowEmpty_(allowEmpty) {}

    /// The window, once the reader is known not to be disposed.
    RecordWindow& Open();
    ByteSpan Take(int32_t size) { return Open().Take(size, allowEmpty_); }

    RecordWindow window_;

private:
    bool allowEmpty_;
    bool disposed_ = false;
};

}  // namespace detail

/// Reads a window of a byte array that it shares with its children and whoever made it; it never writes it.
class ByteReader : public detail::WindowReader {
public:
    /// The whole array.
    explicit ByteReader(std::shared_ptr<const Bytes> data);
    explicit ByteReader(Bytes data) : ByteReader(std::make_shared<const Bytes>(std::move(data))) {}
    /// Throws `OutOfRangeError` unless the window lies inside the array.
    ByteReader(std::shared_ptr<const Bytes> data, int32_t offset, int32_t size);

    int32_t length() const { return window_.end() - window_.begin(); }

    /// A length of 0 gives the empty string.
    std::string ReadChars(int32_t len) override;
    /// An empty block gives a reader with nothing left.
    std::shared_ptr<IByteReader> ReadChild() override;
    /// The whole window, wherever the reader stands.
    Bytes ToBuffer() override;
    Bytes ReadBytes(int32_t len) override;

    /// Inflates the zlib stream in the window, and then covers the whole of the inflated bytes. Throws, and changes
    /// nothing, when they are no such stream.
    void Decompress();

private:
    ByteReader(std::shared_ptr<const Bytes> data, detail::RecordWindow window);

    std::shared_ptr<const Bytes> buffer_;
};

}  // namespace keln
