/*
 * Compares the UTF-8 and UTF-16 conversions with Python's decoder on a large set of malformed
 * sequences, then checks surrogates, cutting and allocation on small inputs. The shared rule is
 * that bad input becomes U+FFFD and is never dropped.
 */
#include "platform/core/utf.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/allocation_counter.h"
#include "tests/support/peer.h"

namespace platform {
namespace {

/// Every run of four bytes that lie on the edges of the encoding's ranges.
std::string EdgeSequences() {
    // The explicit length is needed because the first byte is zero and would otherwise end the
    // string.
    const std::string edges("\x00\x7F\x80\x8F\x90\x9F\xA0\xBF\xC1\xC2\xE0\xED\xEF\xF0\xF4\xF5", 16);
    std::string text;
    for (unsigned run = 0; run <= 0xFFFF; ++run) {
        // Each four bits of run pick one edge byte, so the 65536 runs cover all combinations of
        // four; run 0x0021 gives 7F 80 00 00.
        for (const unsigned shift : {0, 4, 8, 12}) text += edges[(run >> shift) & 15];
    }
    // Ends the text inside a four-byte character, to cover input that stops too early.
    return text + "\xF0\x9F\x98";
}

TEST(Utf, MalformedBytesReadAsInPython) {
    const std::string script =
        "import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode(errors='replace').encode(sys.argv[1]))";
    const std::string text = EdgeSequences();
    const std::string repaired = support::RunPython(script, text, {"utf-8"});
    const std::string unitBytes = support::RunPython(script, text, {"utf-16-le"});
    std::u16string units(unitBytes.size() / 2, 0);
    // The copy takes the bytes as they are, so it expects a little-endian machine, matching
    // utf-16-le.
    std::memcpy(units.data(), unitBytes.data(), unitBytes.size());

    // A plain comparison keeps a failure from printing the whole text.
    EXPECT_TRUE(RepairUtf8(text) == repaired);
    EXPECT_TRUE(ToUtf16(text) == units);
    EXPECT_TRUE(ToUtf8(units) == repaired);
    EXPECT_EQ(Utf16Length(text), units.size());
    EXPECT_FALSE(IsValidUtf8(text));
    EXPECT_TRUE(IsValidUtf8(repaired));
}

TEST(Utf, RepairKeepsAByteOrderMark) { EXPECT_EQ(RepairUtf8("\uFEFFa\xFF"), "\uFEFFa\uFFFD"); }

TEST(Utf, WhatIsNoCharacterIsWrittenAsTheReplacement) {
    // The first D83D is followed by another high surrogate and so stands alone; the second pairs
    // with DE00 to form the emoji.
    const char16_t units[] = {0xDE00, u'a', 0xD83D, 0xD83D, 0xDE00, 0xD83D};
    std::string text = ToUtf8({units, std::size(units)});
    AppendUtf8(text, 0x110000);
    EXPECT_EQ(text, "\uFFFDa\uFFFD😀\uFFFD\uFFFD");
}

TEST(Utf, ACutCountsUnitsAndKeepsCharactersWhole) {
    // The emoji needs two units, so a limit of 3 still gives "aậ" and 4 is the first that admits
    // it.
    const std::string_view expected[] = {"", "a", "aậ", "aậ", "aậ😀", "aậ😀z", "aậ😀z"};
    for (size_t units = 0; units < std::size(expected); ++units) {
        EXPECT_EQ(CutToUtf16Length("aậ😀z", units), expected[units]);
    }
}

TEST(Utf, WalksAllocateNothing) {
    const std::string_view text = "Mật khẩu cần 8–64 ký tự 😀";
    const support::AllocationCounter allocations;
    size_t codePoints = 0;
    size_t units = 0;
    for ([[maybe_unused]] const char32_t codePoint : CodePoints(text)) ++codePoints;
    for ([[maybe_unused]] const char16_t unit : Utf16Units(text)) ++units;
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(codePoints, 25u);
    // One more than the code points, since the emoji is a surrogate pair.
    EXPECT_EQ(units, 26u);
}

}  // namespace
}  // namespace platform
