/*
 * Tests the rectangle packer behind the rectpack_ functions, which finds places for areas in an
 * atlas and keeps its state behind a handle. Packer owns such a handle and turns a list of sizes
 * into a list of positions, with kNowhere for an area that got no place. Fixed cases pin down the
 * placement rules, while seeded random runs compare the results with Pixels, a slow model. Methods
 * 0 to 2 keep the atlas between calls; method 3, the grid, starts afresh, so its sizes must go in
 * together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "native/tarnvek.h"
#include "tests/native/files/service_probe.h"
#include "tests/support/allocation_counter.h"

namespace {

using Pair = std::pair<int32_t, int32_t>;
using Pairs = std::vector<Pair>;

constexpr Pair kNowhere{-1, -1};

class Packer {
public:
    Packer(int32_t width, int32_t height, int32_t padding, int32_t method)
        : handle(rectpack_create(width, height, padding)) {
        rectpack_setmethod(handle, method);
    }
    ~Packer() { rectpack_delete(handle); }

    int32_t Pack(std::vector<TextureArea>& items) const {
        const auto count = static_cast<int32_t>(items.size());
        return rectpack_pack(handle, items.data(), &count);
    }

    /// Packs areas of these sizes in one call. Returns their positions.
    Pairs Place(const Pairs& sizes) const {
        std::vector<TextureArea> items;
        // Areas start at -1, -1, so one that the packer leaves alone reads as kNowhere.
        for (const auto& [width, height] : sizes) items.push_back({0, TextureArea::Nothing, -1, -1, width, height});
        const int32_t result = Pack(items);

        Pairs positions;
        for (const TextureArea& item : items) positions.emplace_back(item.x, item.y);
        // The result must be 1 exactly when no area is still Nothing, so a single miss gives 0 and
        // an empty list gives 1.
        EXPECT_EQ(result, std::ranges::count(items, TextureArea::Nothing, &TextureArea::status) == 0);
        return positions;
    }

    Pair PackedSize() const {
        Pair size;
        rectpack_getpacksize(handle, &size.first, &size.second);
        return size;
    }

    const intptr_t handle;
};

/// The brute-force model: one flag for each pixel.
class Pixels {
public:
    Pixels(int32_t width, int32_t height) : width_(width), height_(height), taken_(width * height) {}

    /// Whether the rectangle lies inside and covers nothing taken.
    bool IsFree(IntRect rect) const {
        if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > width_ || rect.y + rect.height > height_) return false;
        for (int32_t y = rect.y; y < rect.y + rect.height; ++y) {
            if (std::count(Row(rect, y), Row(rect, y) + rect.width, 1) != 0) return false;
        }
        return true;
    }

    void Set(IntRect rect, bool taken) {
        for (int32_t y = rect.y; y < rect.y + rect.height; ++y)
            std::fill_n(&taken_[y * width_ + rect.x], rect.width, taken);
    }

    /// The first free position, row by row.
    Pair FirstFit(Pair size) const {
        for (int32_t cell = 0; cell < width_ * height_; ++cell) {
            if (IsFree({cell % width_, cell / width_, size.first, size.second})) return {cell % width_, cell / width_};
        }
        return kNowhere;
    }

private:
    const char* Row(IntRect rect, int32_t y) const { return &taken_[y * width_ + rect.x]; }

    int32_t width_;
    int32_t height_;
    // Holds char because std::vector<bool> packs its flags into bits, and Row needs a plain
    // pointer into the storage.
    std::vector<char> taken_;
};

Pair RandomSize(std::mt19937& random, uint32_t most) { return {1 + random() % most, 1 + random() % most}; }
IntRect RectAt(Pair position, Pair size) { return {position.first, position.second, size.first, size.second}; }

// Methods 1 and 2 differ in how they split what an area leaves free. After 10x10 in a 64x64 atlas,
// method 1 keeps 54x64 on the right and 10x54 below, so 60x5 fits nowhere but 20x64 does. Method 2
// keeps 54x10 on the right and 64x54 below, which reverses the outcome.
TEST(RectPack, EachMethodPlacesAsItsRuleSays) {
    struct Case {
        const char* rule;
        int32_t method;
        int32_t padding;
        Pairs sizes;
        Pairs positions;
    };
    // With padding 2, the second 10x10 area lands at y = 12. The first area may fill all 64
    // columns, but a later one of width 63 would need 65, while 62 just fits. An exact fit beats a
    // place further left: 64 - 10 is 54, so 54x5 goes to (10, 0). The grid ignores padding and
    // stops at its first miss, so the 1x1 after 65x1 gets no place either.
    const Case cases[] = {
        {"leftmost, padded", 0, 2, {{10, 10}, {10, 10}, {20, 50}}, {{0, 0}, {0, 12}, {12, 0}}},
        {"the first needs no padding", 0, 2, {{64, 10}, {63, 10}, {62, 10}}, {{0, 0}, kNowhere, {0, 12}}},
        {"exact width before leftmost", 0, 0, {{10, 10}, {54, 5}}, {{0, 0}, {10, 0}}},
        {"exact height before leftmost", 2, 0, {{10, 10}, {5, 10}, {5, 9}}, {{0, 0}, {10, 0}, {0, 10}}},
        {"exact width only when upright", 2, 0, {{10, 10}, {54, 5}}, {{0, 0}, {0, 10}}},
        {"right keeps its height", 1, 0, {{10, 10}, {60, 5}, {20, 64}}, {{0, 0}, kNowhere, {10, 0}}},
        {"bottom keeps its width", 2, 0, {{10, 10}, {20, 64}, {60, 5}}, {{0, 0}, kNowhere, {0, 10}}},
        {"rows first, no padding, stops",
         3,
         2,
         {{9, 9}, {9, 9}, {65, 1}, {1, 1}},
         {{0, 0}, {9, 0}, kNowhere, kNowhere}},
        {"no cells taken", 3, 0, {{64, 64}, {99, 0}, {-1, 64}, {0, 65}}, {{0, 0}, {0, 0}, {0, 0}, kNowhere}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Packer(64, 64, test.padding, test.method).Place(test.sizes), test.positions) << test.rule;
    }
    EXPECT_EQ(Packer(0, 64, 0, 3).Place({{0, 0}}), Pairs{kNowhere});
}

TEST(RectPack, KeepsItsAtlasBetweenCallsButTheGridDoesNot) {
    const Packer packer(64, 32, 2, 0);
    // The first area is already Done, so method 0 skips it and leaves its x at 40, although it
    // lies outside the atlas.
    std::vector<TextureArea> items = {{7, TextureArea::Done, 40, 40, 30, 30}, {8, TextureArea::Nothing, 0, 0, 10, 12}};
    EXPECT_EQ(packer.Pack(items), 1);
    EXPECT_EQ(items[0].x, 40);
    EXPECT_EQ(packer.Place({{5, 5}}), (Pairs{{0, 14}}));

    rectpack_setmethod(packer.handle, 3);
    // The grid ignores Done and places both areas from an empty atlas. The size and count still
    // describe the tight packing: 10 wide, 14 + 5 = 19 tall, two areas.
    EXPECT_EQ(packer.Pack(items), 1);
    EXPECT_EQ(Pair(items[0].x, items[1].x), Pair(0, 30));
    EXPECT_EQ(packer.PackedSize(), Pair(10, 19));
    EXPECT_EQ(rectpack_getcount(packer.handle), 2);

    EXPECT_EQ(rectpack_reset(packer.handle, 20, 40, 1), 1);
    EXPECT_EQ(packer.Place({{5, 5}, {5, 5}}), (Pairs{{0, 0}, {5, 0}}));
    rectpack_setmethod(packer.handle, 0);
    packer.Place({{20, 40}});
    // Clearing empties the full atlas but keeps its size and padding: width 21 exceeds 20, and the
    // second 5x5 lands at 5 + 1.
    EXPECT_EQ(rectpack_clear(packer.handle), 1);
    EXPECT_EQ(packer.PackedSize(), Pair(0, 0));
    EXPECT_EQ(packer.Place({{21, 1}, {5, 5}, {5, 5}}), (Pairs{kNowhere, {0, 0}, {0, 6}}));
    EXPECT_EQ(packer.Place({}), Pairs{});
}

TEST(RectPack, GridAgreesWithACellByCellScan) {
    std::mt19937 random(1);
    for (int round = 0; round < 200; ++round) {
        const auto [width, height] = RandomSize(random, 48);
        Pixels pixels(width, height);
        Pairs sizes;
        Pairs expected;
        // Stops at the first miss because the grid does too; a longer list would expect places
        // that it never gives.
        do {
            sizes.push_back(RandomSize(random, 2 + round % 10));
            expected.push_back(pixels.FirstFit(sizes.back()));
            if (expected.back() != kNowhere) pixels.Set(RectAt(expected.back(), sizes.back()), true);
        } while (expected.back() != kNowhere && sizes.size() < 120);
        ASSERT_EQ(Packer(width, height, 3, 3).Place(sizes), expected) << round;
    }
}

TEST(RectPack, TightMethodRefusesOnlyWhatFitsNowhere) {
    std::mt19937 random(2);
    for (int round = 0; round < 40; ++round) {
        const Packer packer(40, 30, 0, 0);
        Pixels pixels(40, 30);
        for (int item = 0; item < 60; ++item) {
            const Pair size = RandomSize(random, 10);
            const Pair position = packer.Place({size})[0];
            // Compares only whether a place exists, since the packer may choose another than the
            // first fit.
            ASSERT_EQ(position == kNowhere, pixels.FirstFit(size) == kNowhere);
            if (position != kNowhere) pixels.Set(RectAt(position, size), true);
        }
    }
}

TEST(RectPack, AreasStayInsideAndApartWhateverIsSwitchedOrGivenBack) {
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        const int32_t padding = round % 4;
        // Leaves out method 3, which would forget the areas between calls.
        const Packer packer(64, 48, padding, round % 3);
        Pixels pixels(64, 48);
        std::vector<IntRect> placed;
        for (int step = 0; step < 80; ++step) {
            if (random() % 20 == 0) rectpack_setmethod(packer.handle, random() % 3);
            if (!placed.empty() && random() % 5 == 0) {
                std::swap(placed[random() % placed.size()], placed.back());
                pixels.Set(placed.back(), false);
                rectpack_removeblock(packer.handle, &placed.back());
                // The call may have grown the rectangle by merging it with free neighbours, and
                // the grown one must still cover no placed area. Its own pixels were cleared
                // above, or they would count as taken.
                ASSERT_TRUE(pixels.IsFree(placed.back())) << round;
                placed.pop_back();
            }
            const Pair size = RandomSize(random, 14);
            const Pair position = packer.Place({size})[0];
            if (position == kNowhere) continue;
            // The padding to the right and below must be free and inside the atlas as well, though
            // only the area itself is marked.
            ASSERT_TRUE(pixels.IsFree(RectAt(position, {size.first + padding, size.second + padding}))) << round;
            pixels.Set(placed.emplace_back(RectAt(position, size)), true);
        }
        ASSERT_EQ(rectpack_getcount(packer.handle), static_cast<int32_t>(placed.size()));
    }
}

TEST(RectPack, TightCutsLastUntilTheAtlasIsStartedAfresh) {
    const Packer packer(64, 64, 0, 0);
    packer.Place({{10, 10}});
    rectpack_setmethod(packer.handle, 1);
    // Method 0 cut the first area and left all 64 columns free below it, so 60x5 still fits at (0,
    // 20) after the switch. Once the atlas is cleared, method 1 makes that cut itself and leaves
    // only 10 columns below.
    EXPECT_EQ(packer.Place({{10, 10}, {60, 5}}), (Pairs{{0, 10}, {0, 20}}));
    rectpack_clear(packer.handle);
    EXPECT_EQ(packer.Place({{10, 10}, {60, 5}}), (Pairs{{0, 0}, kNowhere}));
}

TEST(RectPack, BlockGivenBackMergesOnEverySideUpToALimit) {
    const Packer packer(0, 0, 0, 1);
    const auto giveBack = [&](IntRect block) {
        const IntRect before = block;
        const int32_t result = rectpack_removeblock(packer.handle, &block);
        EXPECT_EQ(result, block != before);
        return block;
    };
    for (const IntRect block : {IntRect{10, 0, 30, 5}, {10, 10, 30, 5}}) EXPECT_EQ(giveBack(block), block);
    // Blocks merge only along a whole shared side: these touch the 30-wide strips but are 10 wide,
    // so they stay separate.
    for (const IntRect block : {IntRect{10, 5, 10, 5}, {30, 5, 10, 5}}) EXPECT_EQ(giveBack(block), block);
    // Closes the gap. Joined with its left and right neighbours it spans x from 10 to 40, and so
    // matches the strips above and below.
    EXPECT_EQ(giveBack({20, 5, 10, 5}), (IntRect{10, 0, 30, 15}));

    rectpack_setmethod(packer.handle, 0);
    for (int32_t x = 1; x <= 1100; ++x) giveBack({x, 50, 1, 1});
    rectpack_setmethod(packer.handle, 2);
    // Method 0 merged nothing, so 1100 single pixels wait in a row. Method 2 takes in 1002 of them
    // and leaves the other 98.
    EXPECT_EQ(giveBack({0, 50, 1, 1}), (IntRect{0, 50, 1003, 1}));
}

TEST(RectPack, LogsWhatItsMethodCannotDo) {
    const probe::ServiceLog log;
    const Packer packer(10, 10, 0, 7);
    // This method logs once for each area and puts both at the origin.
    EXPECT_EQ(packer.Place({{5, 5}, {5, 5}}), (Pairs{{0, 0}, {0, 0}}));
    EXPECT_EQ(log.Take(), probe::Errors({"rect pack mode note support", "rect pack mode note support"}));

    rectpack_setmethod(packer.handle, 0);
    packer.Place({{10, 10}});
    IntRect block{0, 0, 10, 10};
    EXPECT_EQ(rectpack_removeblock(packer.handle, &block), 0);
    EXPECT_EQ(log.Take(), probe::Errors({"tight packing mode does't support reuse the block"}));
    // The result 0 and the log entry concern merging only: the space is free again, as the same
    // 10x10 fits once more.
    EXPECT_EQ(packer.Place({{10, 10}}), (Pairs{{0, 0}}));
}

TEST(RectPack, NullHandleTouchesNothing) {
    int32_t value = 5;
    for (const int32_t result :
         {rectpack_delete(0), rectpack_reset(0, 1, 1, 1), rectpack_clear(0), rectpack_getpacksize(0, &value, &value),
          rectpack_pack(0, nullptr, &value), rectpack_removeblock(0, nullptr), rectpack_setmethod(0, 1)}) {
        EXPECT_EQ(result, -1);
    }
    EXPECT_EQ(rectpack_getcount(0), 0);
    EXPECT_EQ(value, 5);
}

TEST(RectPack, ExtremeSizesNeitherOverflowNorAllocate) {
    constexpr int32_t kMax = INT32_MAX;
    const support::AllocationCounter allocations;
    // The first area leaves one column free, so 2x2 moves down to y = 9, while the 1-wide area
    // takes that column from the top.
    EXPECT_EQ(Packer(kMax, kMax, 0, 3).Place({{kMax - 1, 9}, {2, 2}, {1, kMax}}),
              (Pairs{{0, 0}, {0, 9}, {kMax - 1, 0}}));
    // The first area needs no padding. For the second, 9 + kMax exceeds int32_t and must count as
    // too large, not wrap to a negative number.
    EXPECT_EQ(Packer(kMax, kMax, kMax, 0).Place({{9, 9}, {9, 9}}), (Pairs{{0, 0}, kNowhere}));
    EXPECT_LT(allocations.bytes(), 1u << 20);

    // Here the sanitizers are the judges.
    std::mt19937 random(4);
    const auto extreme = [&] { return std::array{INT32_MIN, -1, 0, 1, 100, kMax - 1, kMax}[random() % 7]; };
    for (int round = 0; round < 500; ++round) {
        const Packer packer(extreme(), extreme(), extreme(), round % 4);
        for (int step = 0; step < 20; ++step) {
            packer.Place({{extreme(), extreme()}, {extreme(), extreme()}});
            IntRect block{extreme(), extreme(), extreme(), extreme()};
            rectpack_removeblock(packer.handle, &block);
        }
    }
}

}  // namespace
