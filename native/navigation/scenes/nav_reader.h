#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

#include "native/navigation/geometry/nvec.h"

namespace tarnvek {

static_assert(std::endian::native == std::endian::little, "Scene files and path buffers are copied as they lie");

/// What is wrong with a scene file.
class NavFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads a scene file, or one chunk of it, from bytes that it does not own. Every read that would pass the end throws
/// NavFormatError.
class NavReader {
public:
    explicit NavReader(std::span<const uint8_t> bytes) : rest_(bytes) {}

    int32_t Int() { return Read<int32_t>(); }
    int16_t Short() { return Read<int16_t>(); }
    uint8_t Byte() { return Read<uint8_t>(); }
    float Float() { return Read<float>(); }
    // A braced list is evaluated from left to right.
    NVec Vec() { return NVec{Float(), Float(), Float()}; }

    bool More() const { return !rest_.empty(); }
    size_t Remaining() const { return rest_.size(); }

    /// A count of records of `recordSize` bytes, all of which are really there.
    int32_t Count(size_t recordSize) {
        const int32_t count = Int();
        if (count < 0 || static_cast<size_t>(count) > Remaining() / recordSize) {
            throw NavFormatError("Invalid nav record count");
        }
        return count;
    }

    std::span<const uint8_t> Bytes(int32_t count) {
        if (count < 0 || static_cast<size_t>(count) > Remaining()) throw NavFormatError("Truncated nav record");
        return Take(count);
    }

    /// The next chunk: a length, then that many bytes.
    NavReader Next() { return NavReader(Bytes(Int())); }

private:
    template <typename T>
    T Read() {
        if (Remaining() < sizeof(T)) throw NavFormatError("Unexpected end of nav data");
        T value;
        std::memcpy(&value, Take(sizeof(T)).data(), sizeof(T));
        return value;
    }

    std::span<const uint8_t> Take(size_t count) {
        const auto taken = rest_.first(count);
        rest_ = rest_.subspan(count);
        return taken;
    }

    std::span<const uint8_t> rest_;
};

}  // namespace tarnvek
