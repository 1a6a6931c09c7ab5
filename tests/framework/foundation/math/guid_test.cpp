/*
 * Pins down how ids are laid out and how strings are hashed, by calling the functions of GUID and
 * comparing exact numbers or text shapes. The hashes are checked against hand-computed values and
 * against a separate Python model. The id functions depend on process-wide state: the driven
 * clock, the shared random source and running counters. Tests therefore set the clock or the
 * source before they call, and the one that needs a count starting from nothing runs in its own
 * process. A last test reaches the same functions from a Lua script.
 */
#include "framework/foundation/math/guid.h"

#include <gmock/gmock.h>

#include <set>

#include "framework/foundation/register_types.h"
#include "platform/device/clock.h"
#include "platform/math/random.h"
#include "platform/script/lua_state.h"
#include "tests/support/peer.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using testing::MatchesRegex;

TEST(GUID, StringHashRunsOverUtf16Units) {
    EXPECT_EQ(GUID::GetHashCode(""), 0);
    // Each step multiplies by 31 and adds the next unit: 97 * 961 + 98 * 31 + 99 = 96354.
    EXPECT_EQ(GUID::GetHashCode("abc"), 96354);
    // The pair is D83D DE00, so the sum is 55357 * 31 + 56832. Hashing the four UTF-8 bytes would
    // give another number.
    EXPECT_EQ(GUID::GetHashCode("\xF0\x9F\x98\x80"), 1772899);  // U+1F600, a surrogate pair
    // A list hashes as if its parts were joined, so where the text is split makes no difference.
    const std::vector<std::string> parts = {"ab", "c"};
    EXPECT_EQ(GUID::GetHashCode(parts), 96354);
    EXPECT_EQ(GUID::GetHashCode(std::vector<std::string>{}), 0);
}

TEST(GUID, StringHashesMatchAnIndependentModel) {
    // Python integers do not overflow, so the model masks after every step and at the end maps the
    // upper half of the range to negative numbers, as a signed type reads it.
    const std::string script = R"(
import sys
for line in sys.stdin.read().split("\n"):
    units = line.encode("utf-16-le")
    h32 = h64 = 0
    for i in range(0, len(units), 2):
        c = units[i] | units[i + 1] << 8
        h32 = (h32 * 31 + c) & 0xFFFFFFFF
        h64 = (h64 * 31 + c) & 0xFFFFFFFFFFFFFFFF
    print(h32 - (1 << 32) if h32 >= 1 << 31 else h32, h64 - (1 << 64) if h64 >= 1 << 63 else h64)
)";
    const std::vector<std::string> texts = {"_MainTex", "Tiếng Việt có dấu", "日本語のテキスト😀😀",
                                            std::string(300, 'z'), "state.machine.kind"};
    std::string input;
    // Newlines go between the texts only. A trailing one would make the script answer for an extra
    // empty text, and a text containing one would shift all later answers.
    for (const std::string& text : texts) input += (input.empty() ? "" : "\n") + text;
    std::istringstream answers(support::RunPython(script, input));
    for (const std::string& text : texts) {
        int32_t hash32 = 0;
        int64_t hash64 = 0;
        answers >> hash32 >> hash64;
        EXPECT_EQ(GUID::GetHashCode(text), hash32) << text;
        EXPECT_EQ(GUID::GetHashCode64(text), hash64) << text;
    }
}

TEST(GUID, GenerateStampsLocalSecondsDistrictPlatformAndCounter) {
    const int64_t utc = 1'700'000'000;
    const int zone = 7 * 3600;
    Clock::Drive(static_cast<double>(utc) + 0.75, zone);
    const uint64_t first = GUID::Generate(0x1ABC, 0x1FF);
    const uint64_t second = GUID::Generate(0x1ABC, 0x1FF);
    // The seconds fill 28 bits above bit 32. Below them come 12 bits of district, 8 of platform
    // and 12 of counter. Arguments that are too wide lose their high bits: 0x1ABC becomes 0xABC
    // and 0x1FF becomes 0xFF.
    EXPECT_EQ(first >> 32, static_cast<uint64_t>(utc + zone) & 0xFFFFFFF);
    EXPECT_EQ((first >> 20) & 0xFFF, 0xABCu);
    EXPECT_EQ((first >> 12) & 0xFF, 0xFFu);
    EXPECT_EQ(second - first, 1u) << "only the counter differs";
    // With the two calls above this makes 4096, so the next call meets the first counter value
    // again. The driven clock keeps the seconds equal.
    for (int i = 0; i < 4094; ++i) GUID::Generate(0x1ABC, 0x1FF);
    EXPECT_EQ(GUID::Generate(0x1ABC, 0x1FF), first) << "the counter has 12 bits";
    // Without arguments, district and platform are both 1.
    EXPECT_EQ(GUID::Generate() >> 12 & 0xFFFFF, 0x00101u);
    EXPECT_THAT(GUID::GeneratHash64(), MatchesRegex("[1-9A-F][0-9A-F]*"));
}

TEST(GUID, RandomIdsHaveTheirShapes) {
    std::set<int64_t> numbers;
    for (int i = 0; i < 50; ++i) {
        const std::string text = GUID::GenerateString128();
        EXPECT_THAT(text, MatchesRegex("[0-9A-F]{8}-[0-9A-F]{8}-[0-9A-F]{8}-[0-9A-F]{8}"));
        numbers.insert(GUID::GenerateInt64());
    }
    EXPECT_EQ(numbers.size(), 50u);
    // Ids use the sign bit too, so callers must expect negative numbers.
    EXPECT_TRUE(std::any_of(numbers.begin(), numbers.end(), [](int64_t n) { return n < 0; }));
}

TEST(GUID, InstanceIdsCarryTheInstanceNumber) {
    SharedRandom::SetSource([] { return 1.0; });  // every digit F
    EXPECT_EQ(GUID::GeneratString64HashByInstanceId(-1), "FFFFFFFF-FFFFFFFF");
    // The random half keeps its eight digits, while the instance number is written without
    // padding.
    EXPECT_EQ(GUID::GeneratString64HashByInstanceId(0), "FFFFFFFF-0");
    EXPECT_EQ(GUID::GenerateLong64ByIntanceId(-2), static_cast<int64_t>(0xFFFFFFFFFFFFFFFE));
    SharedRandom::SetSource([] { return 0.0; });
    EXPECT_EQ(GUID::GeneratString64HashByInstanceId(0x1F), "00000000-1F");
    // The source is shared, so the fixed one is taken out before the checks below and the tests
    // that follow.
    SharedRandom::SetSource({});

    std::string text;
    // The text is read and written: it is kept, with false returned, if it already ends in the
    // number's hex digits, and is replaced otherwise.
    EXPECT_TRUE(GUID::GenerateHash64ByInstanceId(0x1FF, text));
    EXPECT_THAT(text, MatchesRegex("[0-9A-F]{8}-1FF"));
    EXPECT_FALSE(GUID::GenerateHash64ByInstanceId(0x1FF, text));
    EXPECT_FALSE(GUID::GenerateHash64ByInstanceId(0xFF, text)) << "a plain suffix test";
    EXPECT_TRUE(GUID::GenerateHash64ByInstanceId(0x2FF, text));

    struct Case {
        int64_t id;
        bool renewed;
    };
    // The number form keeps an id whose low half matches and whose high half is 1. It renews one
    // whose high half is zero or all ones, even though the low half matches.
    for (const Case test : {Case{0x0000000100000042, false}, Case{0x0000000000000042, true},
                            Case{static_cast<int64_t>(0xFFFFFFFF00000042), true}, Case{0x0000000100000043, true}}) {
        int64_t id = test.id;
        EXPECT_EQ(GUID::GenerateHash64ByInstanceId(0x42, id), test.renewed) << std::hex << test.id;
        EXPECT_EQ(id & 0xFFFFFFFF, 0x42);
        if (!test.renewed) {
            EXPECT_EQ(id, test.id);
        }
    }
}

TEST(GUID, NextUuidCountsWithinEachLocalSecond) {
    // The count and its second are the process's, and they never go back with the clock.
    support::InOwnProcess([&] {
        Clock::Drive(1'000.5, 3600);
        // 1000.5 seconds plus an hour's offset is local second 4600. It fills the high half, and
        // the count within that second fills the low half.
        const int64_t stamp = int64_t{4600} << 32;
        EXPECT_EQ(GUID::NextUUID(), stamp | 1);
        EXPECT_EQ(GUID::NextUUID(), stamp | 2);
        Clock::Advance(0.4);
        EXPECT_EQ(GUID::NextUUID(), stamp | 3);
        // The clock now stands at 1001.1, a new second, so the count starts again at 1.
        Clock::Advance(0.2);
        EXPECT_EQ(GUID::NextUUID(), (stamp + (int64_t{1} << 32)) | 1);
        Clock::Drive(900, 3600);  // set back, as a user might
        EXPECT_EQ(GUID::NextUUID(), (stamp + (int64_t{1} << 32)) | 2);
    });
}

TEST(GUID, ScriptsReachIt) {
    RegisterFoundationTypes();
    const auto state = LuaState::Create();
    // A string that C++ fills by reference comes back to Lua as a second result. The length 35 is
    // four groups of eight digits and three dashes.
    state->Run(R"(
        local GUID = host.keln.GUID
        assert(GUID.GetHashCode("abc") == 96354 and GUID.GetHashCode({"ab", "c"}) == 96354)
        local renewed, id = GUID.GenerateHash64ByInstanceId(255, "")
        assert(renewed and id:sub(-3) == "-FF", id)
        renewed, id = GUID.GenerateHash64ByInstanceId(255, id)
        assert(not renewed)
        assert(#GUID.GenerateString128() == 35)
    )");
}

}  // namespace
}  // namespace keln
