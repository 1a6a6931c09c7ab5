/*
 * Checks the wrapper around the rectangle packer. Areas are packed in place: each carries its own
 * status and position, and the packer keeps the count and the free room between calls. Size
 * queries, removal and reset depend on that kept state, and disposal ends it for good. Sorting is
 * static and works on the caller's list, independent of a packer.
 */
#include <gmock/gmock.h>

#include "framework/foundation/bindings/cpp_rect_pack.h"
#include "tests/support/error_of.h"

namespace keln {
namespace {

using support::ErrorOf;

std::vector<int32_t> Ids(const std::vector<TextureArea>& areas) {
    std::vector<int32_t> ids;
    for (const TextureArea& area : areas) ids.push_back(area.id);
    return ids;
}

TEST(CppRectPack, PacksInPlaceAndReportsTheSizeAsAtlasSides) {
    CppRectPack packer(1024, 1024, 0);
    std::vector<TextureArea> areas{MakeTextureArea(300, 64, 1), MakeTextureArea(2000, 8, 2)};
    // False means that at least one area was not placed; the ones that fit still are, so the
    // caller has to look at each status.
    EXPECT_FALSE(packer.Pack(areas)) << "the second is too wide";
    EXPECT_EQ(areas[0].status, TextureArea::Done);
    EXPECT_EQ(areas[1].status, TextureArea::Nothing);
    EXPECT_EQ(packer.count(), 1);
    int32_t w = -1, h = -1;
    ASSERT_TRUE(packer.GetPackedSize(w, h));
    EXPECT_EQ(std::pair(w, h), std::pair(300, 64));
    // Each side is rounded up to a power of two by itself: 300 becomes 512 and 64 stays.
    ASSERT_TRUE(packer.GetPowerPackSize(w, h));
    EXPECT_EQ(std::pair(w, h), std::pair(512, 64));
    // Looks at one area only, and that one is Done from the call before, which counts as success.
    EXPECT_TRUE(packer.Pack(areas, 1)) << "the first is placed already";
}

TEST(CppRectPack, SizesBeyondTheArrayAreRefusedAndNoneIsFalse) {
    CppRectPack packer(64, 64, 0);
    std::vector<TextureArea> areas{MakeTextureArea(8, 8, 1)};
    // The size is checked before an area is touched, which the unchanged status below confirms.
    EXPECT_THROW(packer.Pack(areas, 2), OutOfRangeError);
    EXPECT_THROW(packer.Pack(areas, -1), OutOfRangeError);
    EXPECT_EQ(areas[0].status, TextureArea::Nothing);
    EXPECT_FALSE(packer.Pack(areas, 0));
    EXPECT_FALSE(packer.Pack(std::span<TextureArea>()));
    EXPECT_THROW(CppRectPack::Sort(areas, 2, RectPackMethod::Pack), OutOfRangeError);
}

TEST(CppRectPack, ResetKeepsWhatItIsNotGiven) {
    CppRectPack packer(512, 256, 1);
    std::vector<TextureArea> areas{MakeTextureArea(8, 8, 1)};
    packer.Pack(areas);
    // A single argument is the padding; width and height stay, but the placed areas are forgotten.
    // The form with two arguments keeps the padding in turn.
    packer.Reset(3);
    EXPECT_EQ(std::tuple(packer.width(), packer.height(), packer.padding(), packer.count()),
              std::tuple(512, 256, 3, 0));
    packer.Reset(128, 64);
    EXPECT_EQ(std::tuple(packer.width(), packer.height(), packer.padding()), std::tuple(128, 64, 3));
    packer.setWidth(9);
    EXPECT_EQ(packer.width(), 9);
}

TEST(CppRectPack, MethodReachesThePackerWhenItChanges) {
    const auto secondX = [](RectPackMethod method) {
        CppRectPack packer(64, 64, 4);
        packer.setMethod(method);
        // Two heights of 56 do not fit above each other in 64, so the second area must go beside
        // the first: at 8 + 4 = 12 with padding, at 8 without.
        std::vector<TextureArea> areas{MakeTextureArea(8, 56, 1), MakeTextureArea(8, 56, 2)};
        packer.Pack(areas);
        return areas[1].x;
    };
    EXPECT_EQ(secondX(RectPackMethod::Pack), 12);
    EXPECT_EQ(secondX(RectPackMethod::InputOrder), 8) << "which ignores padding";
}

TEST(CppRectPack, AfterDisposalNothingHappensButPackingThrows) {
    CppRectPack packer(64, 64, 0);
    CppRectPack moved = std::move(packer);
    // Moving leaves the source in the disposed state, so looking at it afterwards is well defined
    // here.
    EXPECT_TRUE(packer.isDisposed());
    moved.Dispose();
    moved.Dispose();
    std::vector<TextureArea> areas{MakeTextureArea(8, 8, 1)};
    EXPECT_EQ(ErrorOf([&] { moved.Pack(areas); }), "CppRectPack is disposed");
    int32_t w = 5, h = 5;
    EXPECT_FALSE(moved.GetPackedSize(w, h));
    // The outputs are overwritten with zero even though the call fails, so the 5s do not survive.
    EXPECT_EQ(std::pair(w, h), std::pair(0, 0));
    EXPECT_FALSE(moved.GetPowerPackSize(w, h));
    IntRect merge{};
    EXPECT_FALSE(moved.Remove({1, 2, 3, 4}, merge));
    // A failed removal hands back the rectangle it was given.
    EXPECT_EQ(merge, (IntRect{1, 2, 3, 4}));
    moved.Reset(1, 1, 1);
    moved.Clear();
    moved.setMethod(RectPackMethod::YFirst);
    // Reset is ignored after disposal, so the width is still 64 and not 1, whereas the method is
    // still stored.
    EXPECT_EQ(std::tuple(moved.count(), moved.width(), moved.method()), std::tuple(0, 64, RectPackMethod::YFirst));
}

TEST(CppRectPack, RemovedBlockComesBackAsThePackerLeftIt) {
    CppRectPack packer(64, 64, 0);
    packer.setMethod(RectPackMethod::YFirst);
    std::vector<TextureArea> areas{MakeTextureArea(64, 8, 1)};
    packer.Pack(areas);
    IntRect merge{};
    EXPECT_TRUE(packer.Remove({0, 0, 64, 8}, merge));
    // The freed strip is 8 high and the room below it 56, which together give the full 64.
    EXPECT_EQ(merge, (IntRect{0, 0, 64, 64})) << "merged with the free room below";
    EXPECT_EQ(packer.count(), 0);
}

TEST(CppRectPack, SortingPutsTheLargerSideFirstAndKeepsTies) {
    const std::vector<TextureArea> areas{MakeTextureArea(1, 5, 1), MakeTextureArea(3, 9, 2), MakeTextureArea(2, 7, 3),
                                         MakeTextureArea(3, 7, 4)};
    std::vector<TextureArea> byHeight = areas;
    CppRectPack::Sort(byHeight, RectPackMethod::YFirst);
    // Heights are 5, 9, 7 and 7. Areas 3 and 4 tie and keep their order, so the sort has to be
    // stable.
    EXPECT_THAT(Ids(byHeight), testing::ElementsAre(2, 3, 4, 1));
    for (const RectPackMethod method : {RectPackMethod::Pack, RectPackMethod::XFisrt, RectPackMethod::InputOrder}) {
        std::vector<TextureArea> byWidth = areas;
        // Sorts the first three areas only. Area 4 stays last although its width of 3 would put it
        // near the front.
        CppRectPack::Sort(byWidth, static_cast<int32_t>(byWidth.size()) - 1, method);
        EXPECT_THAT(Ids(byWidth), testing::ElementsAre(2, 3, 1, 4));
    }
    EXPECT_EQ(CppRectPack::GetComparer(RectPackMethod::YFirst), &CppRectPack::SortByHeight);
}

TEST(PackerRecords, TextsAndHash) {
    EXPECT_EQ(ToString(MakeTextureArea(32, 16, 7)), "TA[ID:7,X:0,Y:0,W:32,H:16]");
    EXPECT_EQ(ToRect(TextureArea{1, TextureArea::Done, 2, 3, 4, 5}), Rect(2, 3, 4, 5));
    // The value fits x ^ (w << 2) ^ (y >> 2) ^ (h >> 1): 1 ^ 8 ^ 2 ^ 3 is 8. In the next case the
    // shifted width leaves the 32 bits, and -8 >> 2 and -3 >> 1 both give -2.
    EXPECT_EQ(GetHashCode(IntRect{1, 8, 2, 6}), 8);
    EXPECT_EQ(GetHashCode(IntRect{0, -8, 0x40000000, -3}), -2 ^ -2);
    EXPECT_EQ(ToString(IntRect{1, 8, 2, 6}), "int(x:1, y:8, w:2, h:6)");
}

}  // namespace
}  // namespace keln
