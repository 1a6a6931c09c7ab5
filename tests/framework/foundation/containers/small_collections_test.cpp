/*
 * Covers four small helpers in turn: a set that refuses null, a two-dimensional array that logs
 * access outside its cells, a comparer that puts null last, and an integer rectangle. The groups
 * do not build on one another. Cells reads an array through its iterator, which gives the cells
 * row by row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/containers/array_2d.h"
#include "framework/foundation/containers/array_object_comparer.h"
#include "framework/foundation/containers/int_range.h"
#include "framework/foundation/containers/unordered_set.h"
#include "tests/framework/foundation/containers/logged_errors.h"
#include "tests/support/error_of.h"

namespace keln {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(UnorderedSet, RefusesNullAndHoldsEachItemOnce) {
    UnorderedSet<std::shared_ptr<int>> set;
    const auto item = std::make_shared<int>(1);
    set.Add(item);
    set.Add(item);
    EXPECT_EQ(set.Count(), 1);
    EXPECT_TRUE(set.Contains(item));
    for (const auto& action : std::vector<std::function<void()>>{
             [&] { set.Add(nullptr); }, [&] { set.Remove(nullptr); }, [&] { set.Contains(nullptr); }}) {
        EXPECT_EQ(support::ErrorOf(action), "item is nill");
    }
    std::vector<std::shared_ptr<int>> copy(2);
    // The second argument is the index in the target where copying starts, so the single item
    // lands in the last of two places.
    set.CopyTo(copy, 1);
    EXPECT_EQ(copy[1], item);
    EXPECT_TRUE(set.Remove(item));
    EXPECT_FALSE(set.Remove(item));
}

template <class T>
std::vector<T> Cells(const Array2D<T>& array) {
    std::vector<T> cells;
    for (const T& cell : array) cells.push_back(cell);
    return cells;
}

TEST(Array2D, SizesBelowTwoBecomeOne) {
    Array2D<int> array(0, 5);
    EXPECT_EQ(array.row(), 1);
    EXPECT_EQ(array.col(), 5);
    EXPECT_EQ(array.Length(), 5);
    Array2D<int> unit;
    EXPECT_EQ(unit.Length(), 1);
    // Fractions are cut off, so 2.9 gives 2 rows; -3 is below two and becomes 1 column.
    unit.SetSize(Vector2(2.9f, -3.0f));
    EXPECT_EQ(unit.row(), 2);
    EXPECT_EQ(unit.col(), 1);
}

TEST(Array2D, GrowingKeepsCellsAtTheirPlaces) {
    Array2D<int> array(2, 2);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) array.Set(r, c, 10 * r + c + 1);
    }
    array.SetSize(3, 3);
    // Cell (1, 0) has index 2 in a 2 by 2 array but index 3 with three columns. Growing therefore
    // has to move cells by row and column; copying the buffer as one block would put 11 into the
    // first row.
    EXPECT_THAT(Cells(array), ElementsAre(1, 2, 0, 11, 12, 0, 0, 0, 0));
    array.SetSize(1, 2);
    EXPECT_THAT(Cells(array), ElementsAre(1, 2));
    array.Clear();
    EXPECT_EQ(array.Length(), 1);
    EXPECT_EQ(array[0], 0);
}

TEST(Array2D, CellsOutsideAreLoggedAndReadAsDefault) {
    Array2D<std::string> array(2, 2);
    array.Set(0, 1, "x");
    EXPECT_EQ(array.Get(5, 0), "");
    EXPECT_EQ(array.Get(0, -1), "");
    array.Set(2, 0, "lost");
    array.Set(0, 2, "lost");
    array.Set(4, "lost");
    std::string found = "old";
    EXPECT_FALSE(array.TryGet(-1, 0, found));
    EXPECT_EQ(found, "");
    EXPECT_FALSE(array.TryGet(0, 3, found));
    EXPECT_TRUE(array.TryGet(0, 1, found));
    EXPECT_EQ(found, "x");
    // Seven calls failed and left one message each, in call order; the successful TryGet left
    // none. The texts differ by method: Get and the two-index Set name the cell, TryGet does not.
    EXPECT_THAT(LoggedErrors(),
                ElementsAre("Array2D row is out range [5:0]", "Array2D col is out range [0:-1]",
                            "Array2D row is out range[2:0]", "Array2D col is out range[0:2]",
                            "Array2D index is out range", "Array2D row is out range", "Array2D col is out range"));
    // The bracket operator throws where Get logs. Four cells make 4 the first index past the end.
    EXPECT_THROW(array[4], platform::OutOfRangeError);
    EXPECT_THROW(array[-1], platform::OutOfRangeError);
}

TEST(Array2D, SetWithAnArraySharesItAndChecksItsLength) {
    Array2D<int> array;
    const auto cells = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3, 4, 5, 6, 7});
    array.Set(2, 3, cells);
    // Cell (1, 2) with three columns is index 1 * 3 + 2 = 5, the sixth value.
    EXPECT_EQ(array.Get(1, 2), 6);
    (*cells)[0] = 9;
    EXPECT_EQ(array.Get(0, 0), 9);
    // Length is rows times columns, 6, while iteration runs over all seven values of the shared
    // vector.
    EXPECT_EQ(array.Length(), 6);
    EXPECT_EQ(Cells(array).size(), 7u);  // Every cell of the array.
    // 3 by 3 needs nine cells and only seven exist. -1 times -2 is 2, which a test of the product
    // alone would let through, and 70000 times 70000 does not fit in 32 bits.
    for (const auto& [r, c] : std::vector<std::pair<int, int>>{{3, 3}, {-1, -2}, {0, 4}, {70000, 70000}}) {
        EXPECT_EQ(support::ErrorOf([&] { array.Set(r, c, cells); }), "out off range") << r << " " << c;
    }
    EXPECT_THROW(Array2D<char>(70000, 70000), platform::OutOfRangeError);
    auto enumerator = array.GetEnumerator();
    EXPECT_EQ(support::ErrorOf([&] { enumerator.Current(); }), "out of range");
}

struct BySize : ArrayObjectComparer<std::shared_ptr<int>> {
    // Both pointers are dereferenced unchecked, so Compare has to settle null before it calls
    // this.
    int CompareUnit(const std::shared_ptr<int>& x, const std::shared_ptr<int>& y) const override { return *x - *y; }
};

TEST(ArrayObjectComparer, NullSortsLast) {
    BySize comparer;
    std::vector<std::shared_ptr<int>> items = {nullptr, std::make_shared<int>(3), nullptr, std::make_shared<int>(1)};
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto& a, const auto& b) { return comparer.Compare(a, b) < 0; });
    EXPECT_EQ(*items[0], 1);
    EXPECT_EQ(*items[1], 3);
    EXPECT_EQ(items[2], nullptr);
    // Two nulls must compare equal, since a sort needs a consistent order and the items above hold
    // two of them.
    EXPECT_EQ(comparer.Compare(nullptr, nullptr), 0);
    EXPECT_EQ(comparer.Compare(nullptr, items[0]), 1);
    EXPECT_EQ(comparer.Compare(items[0], nullptr), -1);
}

TEST(IntRange, MeasuresTestsAndClamps) {
    const IntRange range{2, 3, 6, 5};
    // The upper bounds are exclusive: 6 - 2 gives the width 4 and 5 - 3 the height 2.
    EXPECT_EQ(range.width(), 4);
    EXPECT_EQ(range.height(), 2);
    EXPECT_EQ(range.Size(), 8);
    // The first argument is the y value and the second the x value: y 3 and x 2 are the lowest
    // inside, while y 5 and x 6 lie on the excluded upper bounds.
    EXPECT_TRUE(range.InRange(3, 2));
    EXPECT_FALSE(range.InRange(5, 2));
    EXPECT_FALSE(range.InRange(3, 6));
    EXPECT_EQ(range.Expend(2), (IntRange{0, 1, 8, 7}));
    EXPECT_EQ((IntRange{-2, -2, 10, 10}).Limite(5, 5), (IntRange{0, 0, 5, 5}));
    EXPECT_EQ(range.ToString(), "(X:2,Y:3,W:4,H2)");
    EXPECT_TRUE(range.Equals(IntRange{2, 3, 6, 5}));
    EXPECT_NE(range, (IntRange{2, 3, 6, 6}));
}

TEST(IntRange, HashWrapsIn32Bits) {
    EXPECT_EQ((IntRange{1, 2, 3, 4}).GetHashCode(), ((((1 * 397) ^ 2) * 397 ^ 3) * 397) ^ 4);
    // Worked out with 32-bit wrap-around: ((((x*397)^y)*397^xMax)*397)^yMax.
    uint32_t h = 0x7fffffffu * 397u ^ 0x7fffffffu;
    h = h * 397u ^ 5u;
    h = h * 397u ^ 0xffffffffu;
    // The expected value is built in unsigned arithmetic, which wraps, whereas signed overflow is
    // undefined in C++; the yMax of -1 enters as 0xffffffff.
    EXPECT_EQ((IntRange{INT32_MAX, INT32_MAX, 5, -1}).GetHashCode(), static_cast<int32_t>(h));
}

TEST(IntRange, CalculatorCoversTheMovedRectangle) {
    // The offset's x and z are subtracted, and its y of 99 plays no part. Cells of 2 by 0.5 then
    // turn x 1 .. 4 into 0.5 .. 2, widened to 0 .. 2, and y -1.5 .. 0.5 into -3 .. 1. The result
    // is also stored in the range itself.
    IntRange range;
    const IntRange result = range.Calculator(Rect(1.5f, -0.5f, 3, 2), Vector3(0.5f, 99, 1), 2, 0.5f);
    // Moved to x 1 .. 4 and y -1.5 .. 0.5.
    EXPECT_EQ(result, (IntRange{0, -3, 2, 1}));
    EXPECT_EQ(range, result);
}

}  // namespace
}  // namespace keln
