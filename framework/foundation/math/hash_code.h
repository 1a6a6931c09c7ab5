#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"

namespace keln {

/// A 128-bit value, in practice the MD5 digest of a file: cached downloads are named by its text and catalogue
/// records keyed by it. Zero means that no hash is known. A plain value for any thread.
///
/// Its three outer forms agree: the text is 32 lower-case hex digits, `m0` first; digest bytes are read as four
/// big-endian words, `m0` first; a byte record holds four little-endian words, `m0` first.
struct HashCode {
    /// The number of words.
    static constexpr int32_t SIZE = 4;
    static const HashCode Zero;

    /// The most significant word of the text form.
    uint32_t m0 = 0;
    uint32_t m1 = 0;
    uint32_t m2 = 0;
    /// The least significant word of the text form.
    uint32_t m3 = 0;

    constexpr HashCode() = default;
    constexpr HashCode(uint32_t x, uint32_t y, uint32_t z, uint32_t w) : m0(x), m1(y), m2(z), m3(w) {}

    /// At most 16 bytes, placed right-aligned: a shorter array gets leading zero bytes. Throws `ArgumentError`.
    static HashCode FromBytes(ByteSpan digest);
    /// The text form, or a shorter hex number read right-aligned in words of 8 digits that may have white space
    /// around them. At most 32 UTF-16 units; throws `ArgumentError` when longer and `FormatError` for a word that is
    /// no hex number. Inverts `ToString` exactly.
    static HashCode Parse(std::string_view text);
    /// `m2` and `m3` from the high and low halves; `ToLong` gives it back.
    static constexpr HashCode Parse(int64_t value) {
        const auto bits = static_cast<uint64_t>(value);
        return {0, 0, static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits)};
    }

    constexpr bool Empty() const { return (m0 | m1 | m2 | m3) == 0; }
    std::string ToString() const;
    /// The words xor-ed together.
    constexpr int32_t GetHashCode() const { return static_cast<int32_t>(m0 ^ m1 ^ m2 ^ m3); }
    constexpr int64_t ToLong() const { return static_cast<int64_t>((uint64_t{m2} << 32) | m3); }

    /// Word 0 to 3. Throws `ArgumentOutOfRangeError` for "index" otherwise.
    uint32_t& operator[](int32_t index);
    uint32_t operator[](int32_t index) const;

    constexpr bool operator==(const HashCode&) const = default;
};

inline constexpr HashCode HashCode::Zero{};

}  // namespace keln

template <>
struct std::hash<keln::HashCode> {
    size_t operator()(const keln::HashCode& code) const noexcept {
        return (size_t{code.m0} << 32 ^ code.m1) * 31 + (size_t{code.m2} << 32 ^ code.m3);
    }
};
