/*
 * Converts a 128-bit value between digest bytes, hex text and its four words. Both readers align
 * to the right, so short input fills the low words and leaves zeros above. The text reader stores
 * its words through the index operator, which rejects anything outside 0 to 3.
 */
#include "framework/foundation/math/hash_code.h"

#include <fmt/core.h>

#include <array>

#include "platform/core/error.h"
#include "platform/core/number_parse.h"
#include "platform/core/utf.h"

namespace keln {
namespace {

constexpr size_t kDigestSize = 16;
constexpr size_t kDigitsPerWord = 8;

uint32_t BigEndianWord(const uint8_t* bytes) {
    // Each shifted byte is widened first: left as a signed int, 0x80 or more shifted by 24 would
    // run into the sign bit.
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

[[noreturn]] void ThrowBadIndex() { throw ArgumentOutOfRangeError("index", "out of range"); }

}  // namespace

HashCode HashCode::FromBytes(ByteSpan digest) {
    if (digest.size() > kDigestSize) throw ArgumentError("byte[] is too long for hash code");
    std::array<uint8_t, kDigestSize> block{};
    // The bytes 01 02 03 end up last in the block and give `m3` = 0x00010203, the other words 0.
    std::copy(digest.begin(), digest.end(), block.end() - static_cast<ptrdiff_t>(digest.size()));
    return {BigEndianWord(&block[0]), BigEndianWord(&block[4]), BigEndianWord(&block[8]), BigEndianWord(&block[12])};
}

HashCode HashCode::Parse(std::string_view text) {
    const std::u16string units = ToUtf16(text);
    if (units.size() > SIZE * kDigitsPerWord) throw ArgumentError(fmt::format("{} is too long for hash code", text));
    HashCode code;
    size_t end = units.size();
    // Cuts words off the end: "123456789" gives `m3` = 0x23456789, then `m2` = 1. Empty text skips
    // the loop and gives zero.
    for (int32_t word = SIZE - 1; word >= 0 && end > 0; --word) {
        const size_t start = end > kDigitsPerWord ? end - kDigitsPerWord : 0;
        code[word] = ParseHex<uint32_t>(ToUtf8(std::u16string_view(units).substr(start, end - start)));
        end = start;
    }
    return code;
}

std::string HashCode::ToString() const { return fmt::format("{:08x}{:08x}{:08x}{:08x}", m0, m1, m2, m3); }

uint32_t& HashCode::operator[](int32_t index) {
    switch (index) {
        case 0:
            return m0;
        case 1:
            return m1;
        case 2:
            return m2;
        case 3:
            return m3;
        default:
            ThrowBadIndex();
    }
}

uint32_t HashCode::operator[](int32_t index) const { return (*const_cast<HashCode*>(this))[index]; }

}  // namespace keln
