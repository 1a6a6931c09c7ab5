/*
 * Checks a 128-bit value held as four 32-bit words, m0 the highest, through its conversions from
 * and to bytes, hex text and 64-bit integers. Input shorter than the full width is aligned to the
 * right, so missing leading digits or bytes count as zero, and input that is too long is refused
 * with an error. Round trips tie the conversions together, and Python's MD5 supplies digests made
 * elsewhere. The remaining tests cover access by index, the xor hash and use from Lua.
 */
#include "framework/foundation/math/hash_code.h"

#include <gmock/gmock.h>

#include "framework/foundation/register_types.h"
#include "platform/script/lua_state.h"
#include "tests/support/error_of.h"
#include "tests/support/peer.h"
#include "tests/support/sample_bytes.h"
#include "tests/support/seeded_random.h"

namespace keln {
namespace {

using support::ErrorOf;
using support::HexBytes;

TEST(HashCode, DigestBytesAreBigEndianWordsAndTextIsTheirHex) {
    const HashCode code = HashCode::FromBytes(HexBytes("000102030405060708090a0b0c0d0e0f"));
    // The first four bytes, 00 01 02 03, form m0 with the first byte highest, whatever the byte
    // order of the machine.
    EXPECT_EQ(code, HashCode(0x00010203, 0x04050607, 0x08090a0b, 0x0c0d0e0f));
    EXPECT_EQ(code.ToString(), "000102030405060708090a0b0c0d0e0f");
    EXPECT_EQ(HashCode::Parse(code.ToString()), code);
}

TEST(HashCode, TextOfAnMd5DigestIsItsUsualHex) {
    const std::string script = R"(
import hashlib, sys
for line in sys.stdin.read().split():
    print(hashlib.md5(line.encode()).hexdigest())
)";
    const std::vector<std::string> words = {"a", "keln", "bundle.ver"};
    // The script splits its input at white space, so the words here must match the list above in
    // order and contain no spaces.
    const std::string digests = support::RunPython(script, "a keln bundle.ver");
    std::istringstream lines(digests);
    for (const std::string& word : words) {
        std::string hex;
        lines >> hex;
        const HashCode code = HashCode::FromBytes(HexBytes(hex));
        EXPECT_EQ(code.ToString(), hex) << word;
        EXPECT_EQ(HashCode::Parse(hex), code) << word;
    }
}

TEST(HashCode, ShortDigestsAreRightAlignedAndLongOnesRefused) {
    EXPECT_EQ(HashCode::FromBytes({}), HashCode::Zero);
    const HashCode fifteen = HashCode::FromBytes(HexBytes("0102030405060708090a0b0c0d0e0f"));
    // Fifteen bytes get one zero byte in front, which is why m0 starts with 00 and the words equal
    // those of the sixteen-byte digest above.
    EXPECT_EQ(fifteen, HashCode(0x00010203, 0x04050607, 0x08090a0b, 0x0c0d0e0f));
    // Only the length matters here: 17 bytes is one more than four words hold.
    EXPECT_EQ(ErrorOf([] { HashCode::FromBytes(support::NoiseBytes(17)); }), "byte[] is too long for hash code");
}

TEST(HashCode, ParseReadsRightAlignedWordsOfEightDigits) {
    struct Case {
        std::string text;
        HashCode expected;
    };
    // The text is cut into eights from its right end. In "1ffffffff" the last eight digits make m3
    // and the single digit left over makes m2. Empty text gives zero rather than an error.
    const Case cases[] = {
        {"", HashCode::Zero},
        {"abc", {0, 0, 0, 0xABC}},
        {"FFFFFFFF", {0, 0, 0, 0xFFFFFFFF}},
        {"ffffffff", {0, 0, 0, 0xFFFFFFFF}},
        {"1ffffffff", {0, 0, 1, 0xFFFFFFFF}},
        {"8000000000000001", {0, 0, 0x80000000, 1}},
        {"123456789abcdef0fedcba9876543210", {0x12345678, 0x9abcdef0, 0xfedcba98, 0x76543210}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(HashCode::Parse(test.text), test.expected) << test.text;
    }
    // White space may stand around the digits of each chunk of eight.
    EXPECT_EQ(HashCode::Parse(" 1\t     ab "), HashCode(0, 0, 0x1, 0xAB));
}

TEST(HashCode, ParseRefusesWhatIsNoPlainHexNumber) {
    // Prefixes, signs, blanks between digits and full-width digits are all refused. The text with
    // "ab" amid spaces fails because its last eight characters are all blank, and a chunk needs at
    // least one digit.
    for (const std::string text : {"0x12", "+1", "-1", "12g4", "1 2", "     ab         ", "１２"}) {
        EXPECT_THROW(HashCode::Parse(text), FormatError) << text;
    }
    // Four words take 32 digits, so 33 is the shortest text refused for its length. That error
    // quotes the whole text.
    const std::string tooLong(33, 'a');
    EXPECT_EQ(ErrorOf([&] { HashCode::Parse(tooLong); }), tooLong + " is too long for hash code");
    // The limit counts UTF-16 units, not bytes: twenty accented letters are short enough to be read, and refused
    // only as digits.
    std::string accented;
    // Each letter takes two bytes in UTF-8, so a limit counted in bytes would see 40 and report
    // the wrong error.
    for (int i = 0; i < 20; ++i) accented += "é";
    EXPECT_THROW(HashCode::Parse(accented), FormatError);
}

TEST(HashCode, ParseInvertsToStringForAnyValue) {
    support::SeededRandom random(7);
    for (int i = 0; i < 200; ++i) {
        HashCode code;
        for (int32_t word = 0; word < HashCode::SIZE; ++word) {
            // Filling all 32 bits also yields words with leading zeros, which ToString must pad to
            // eight digits for Parse to cut the text correctly.
            code[word] = static_cast<uint32_t>(random.Below(1u << 16)) << 16 | random.Below(1u << 16);
        }
        EXPECT_EQ(HashCode::Parse(code.ToString()), code) << code.ToString();
    }
}

TEST(HashCode, SixtyFourBitFormRoundTrips) {
    // m2 carries the high half and m3 the low half: 0x123456789 splits into 1 and 0x23456789.
    // Negative values leave m0 and m1 at zero, with no sign extension into them.
    for (const int64_t value : {int64_t{0}, int64_t{1}, int64_t{-1}, INT64_MIN, INT64_MAX, int64_t{0x123456789}}) {
        const HashCode code = HashCode::Parse(value);
        EXPECT_EQ(code.m0 | code.m1, 0u);
        EXPECT_EQ(code.ToLong(), value);
    }
    EXPECT_EQ(HashCode::Parse(int64_t{-2}), HashCode(0, 0, 0xFFFFFFFF, 0xFFFFFFFE));
}

TEST(HashCode, WordsByIndexAndTheirXor) {
    HashCode code(1, 2, 4, 0x80000000);
    // The words are combined by xor, 1 ^ 2 ^ 4 ^ 0x80000000, and the top bit makes the signed
    // result negative.
    EXPECT_EQ(code.GetHashCode(), static_cast<int32_t>(0x80000007));
    code[2] = 8;
    EXPECT_EQ(code.m2, 8u);
    EXPECT_FALSE(code.Empty());
    EXPECT_TRUE(HashCode().Empty());
    EXPECT_NE(code, HashCode(1, 2, 4, 0x80000000));
    // Valid indices are 0 to 3. These values lie just outside on both sides, with the lowest
    // integer added.
    for (const int32_t index : {-1, 4, INT32_MIN}) {
        // The exception is caught by hand because both its parameter name and its message are
        // compared. The const view selects the reading operator.
        try {
            (void)std::as_const(code)[index];
            ADD_FAILURE() << index;
        } catch (const ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.parameter(), "index");
            EXPECT_STREQ(error.what(), "out of range");
        }
    }
}

TEST(HashCode, ScriptsReachIt) {
    RegisterFoundationTypes();
    const auto state = LuaState::Create();
    // Lua has no overloads of its own, so Parse is chosen by the argument: text is read as hex and
    // -1 as a 64-bit integer. Item and SetItem take the place of indexing, Equals answers false
    // for nil or a foreign type instead of raising an error, and pcall catches the range error.
    state->Run(R"(
        local HashCode = host.keln.HashCode
        local code = HashCode.Parse("abc")
        assert(code.m3 == 0xABC and code:ToString() == "00000000000000000000000000000abc")
        assert(code == HashCode(0, 0, 0, 0xABC) and code ~= HashCode.Zero)
        assert(not code:Equals(nil) and not code:Equals("abc"))
        code:SetItem(0, 1)
        assert(code:Item(0) == 1 and HashCode.Parse(-1):ToLong() == -1)
        assert(HashCode.FromBytes("\1\2"):ToString():sub(-4) == "0102")
        local ok, message = pcall(HashCode.Item, code, 4)
        assert(not ok and message:find("out of range"), message)
    )");
}

}  // namespace
}  // namespace keln
