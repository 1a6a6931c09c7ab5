#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

namespace tarnvek {

/// One character of a word or a text, as the word filter cuts them. Nothing is validated.
struct TextChar {
    /// The length that the lead byte declares, 1 to 8. The last character of a text may have fewer bytes than that.
    size_t bytes;
    /// FNV-1a of the bytes that are there. Characters are the same when their hashes are.
    uint64_t hash;

    /// The character that starts at `offset`, which lies inside the text.
    static TextChar Read(std::string_view text, size_t offset) {
        TextChar result{DeclaredLength(text[offset]), 0xCBF29CE484222325};
        for (const char byte : text.substr(offset, result.bytes)) {
            result.hash = (result.hash ^ static_cast<uint8_t>(byte)) * 0x100000001B3;
        }
        return result;
    }

    /// Bit 6 is not examined, so a stray continuation byte is measured like a lead byte.
    static size_t DeclaredLength(char lead) {
        const auto bits = static_cast<uint8_t>(lead);
        return bits < 0x80 ? 1 : 2 + std::countl_one(static_cast<uint8_t>(bits << 2));
    }
};

/// Calls `visit(hash)` for each character of the text, in order.
template <typename Visit>
void ForEachCharHash(std::string_view text, Visit visit) {
    for (size_t offset = 0; offset < text.size();) {
        const TextChar character = TextChar::Read(text, offset);
        visit(character.hash);
        offset += character.bytes;
    }
}

}  // namespace tarnvek
