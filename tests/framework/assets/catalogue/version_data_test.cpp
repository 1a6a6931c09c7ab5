/*
 * Pins down how a version made of two 64-bit words is packed, printed, compared, hashed and
 * stored. Most tests build their values with one helper that packs the parts by hand, so the
 * expected texts and bytes can be worked out from the bit layout. The file test goes through the
 * cache and the package folder, and the last one checks the range of group locations.
 */
#include "framework/assets/catalogue/version_data.h"

#include <gtest/gtest.h>

#include "framework/assets/startup/hotfix_dll.h"
#include "platform/core/error.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"

namespace keln {
namespace {

// Major takes bits 48 to 63, minor bits 32 to 47 and point the low 32, so 1.2.3 becomes
// 0x0001000200000003. The masks and the cast to `uint32_t` keep a negative part from spreading its
// sign into its neighbours.
VersionData Make(int64_t major, int64_t minor, int64_t point, int64_t sdk = 0) {
    const auto word =
        static_cast<int64_t>((static_cast<uint64_t>(major & 0xFFFF) << 48) |
                             (static_cast<uint64_t>(minor & 0xFFFF) << 32) | static_cast<uint32_t>(point));
    return {word, sdk};
}

TEST(VersionData, TextFormsAndFieldsOfTheWords) {
    const VersionData v = Make(1, 2, 3, Make(4, 5, 6).version);
    EXPECT_EQ(v.ToString(), "1.2.3");
    EXPECT_EQ(v.directory(), "1_2_3");
    EXPECT_EQ(v.sdkName(), "4.5.6");
    // The point of the SDK version is left out: 4.5.6 gives 4 * 65536 + 5 = 262149.
    EXPECT_EQ(v.minimumSdk(), (4 << 16) | 5);
    const auto bytes = v.ToBuffer();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), (std::vector<uint8_t>{3, 0, 0, 0, 2, 0, 1, 0}));

    // A major of 32768 sets the sign bit of the word. The text reads it as unsigned, while the
    // directory name and the ordering read it as signed.
    const VersionData high = Make(32768, 0, 7);
    EXPECT_EQ(high.ToString(), "32768.0.7");
    EXPECT_EQ(high.directory(), "-32768_0_7");
    EXPECT_LT(high, Make(1, 0, 0));
}

TEST(VersionData, OperatorsCompareTheResourceWordAndEqualsBoth) {
    const VersionData a = Make(1, 2, 3, 10), b = Make(1, 2, 3, 11);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a.Equals(Make(1, 2, 3, 10)));
    EXPECT_LT(Make(1, 2, 3), Make(1, 3, 0));
    // Even the largest minor and point do not outweigh a higher major.
    EXPECT_GT(Make(2, 0, 0), Make(1, 0xFFFF, 0x7FFFFFFF));
    EXPECT_GE(a, b);
    EXPECT_EQ(VersionData::Parse(5).version, 5);
    EXPECT_EQ(VersionData::Parse(5).sdkVer, 5);
}

TEST(VersionData, HashMixesPointMajorAndMinor) {
    const VersionData v = Make(3, 5, 40);
    // With these parts it is 10 ^ 3 ^ 20 = 29.
    EXPECT_EQ(v.GetHashCode(), (40 >> 2) ^ 3 ^ (5 << 2));
}

TEST(VersionData, BufferRoundTripsAndShortBufferFails) {
    const VersionData v = Make(-2, 7, -9, 123456789012345);
    const auto bytes = v.ToBuffer();
    VersionData back;
    back.Read(ByteSpan(bytes.data(), bytes.size()));
    EXPECT_TRUE(back.Equals(v));
    // One byte short of two words; the failed read must leave the earlier value whole.
    EXPECT_THROW(back.Read(ByteSpan(bytes.data(), 15)), OutOfRangeError);
    EXPECT_TRUE(back.Equals(v));
}

TEST(VersionData, FilesInTheCacheAndThePackage) {
    CatalogueFolders folders;
    VersionData v = Make(9, 8, 7, 6);
    EXPECT_FALSE(v.ReadCurrent());
    EXPECT_TRUE(v.Equals(Make(9, 8, 7, 6)));

    v.Write();
    VersionData read;
    ASSERT_TRUE(read.ReadCurrent());
    EXPECT_TRUE(read.Equals(v));
    EXPECT_EQ(HotfixDll::currentVersionFile(), FileTools::persistentCachePath() + "/version.ver");

    VersionData packed;
    EXPECT_FALSE(packed.ReadStream());
    const auto bytes = Make(1, 1, 1, 2).ToBuffer();
    // Bytes after the two words are ignored.
    folders.packed.Write("version.ver", std::string(bytes.begin(), bytes.end()) + "tail");
    ASSERT_TRUE(packed.ReadStream());
    EXPECT_TRUE(packed.Equals(Make(1, 1, 1, 2)));
}

TEST(VersionGroup, StartsAtZeroAndChecksTheLocation) {
    EXPECT_EQ(VersionGroup::GetVersion(2).version, 0);
    EXPECT_EQ(VersionGroup::GetHighElement(), 0);
    EXPECT_THROW(VersionGroup::GetVersion(3), OutOfRangeError);
    EXPECT_THROW(VersionGroup::GetVersion(-1), OutOfRangeError);
}

}  // namespace
}  // namespace keln
