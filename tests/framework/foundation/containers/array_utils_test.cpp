/*
 * Checks the list helpers and the weighted random choice. Random results are made testable in two
 * ways: by properties that hold for any draw, or by fixing the draw, through the shared source or
 * as an argument to the detail functions. Pick removes what it returns from the list, and Random
 * builds on the same weights to fill a target without repeats.
 */
#include "framework/foundation/containers/array_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/containers/array_random.h"
#include "tests/support/error_of.h"

namespace keln {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ArrayUtils, ShuffleKeepsTheElementsAndSwapsOverTheWholeList) {
    std::vector<int> list = {0, 1, 2, 3, 4, 5, 6, 7};
    platform::Random random(7);
    ArrayUtils::Shuffle(list, random);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_THAT(sorted, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));

    // The highest draw picks the last position every time: each position in turn swaps with the last.
    SharedRandom::SetSource([] { return 1.0; });
    std::vector<int> high = {0, 1, 2, 3};
    // Traced: swapping position 0 with the last gives 3 1 2 0, position 1 gives 3 0 2 1 and
    // position 2 gives 3 0 1 2. The last swaps with itself.
    ArrayUtils::Shuffle(high);
    // The source is shared, so it has to be cleared or later draws would keep returning 1.0.
    SharedRandom::SetSource({});
    EXPECT_THAT(high, ElementsAre(3, 0, 1, 2));
}

TEST(ArrayUtils, DrawsAreClampedBelowTheCount) {
    // 1.0 * 5 would be index 5, one past the end, so it is clamped to 4.
    EXPECT_EQ(ArrayUtils::detail::IndexFor(1.0, 5), 4u);
    EXPECT_EQ(ArrayUtils::detail::IndexFor(0.999, 5), 4u);
    EXPECT_EQ(ArrayUtils::detail::IndexFor(0.0, 5), 0u);
}

TEST(ArrayUtils, ReverseAndJoin) {
    std::vector<int> list = {1, 2, 3};
    ArrayUtils::Reverse(list);
    EXPECT_THAT(list, ElementsAre(3, 2, 1));
    std::vector<int> one = {1};
    ArrayUtils::Reverse(one);
    EXPECT_THAT(ArrayUtils::Join<int>(list, one), ElementsAre(3, 2, 1, 1));
}

TEST(ArrayUtils, RemoveOnChecksEachElementOnceAndKeepsTheOrder) {
    // Counts its calls, because a check may have side effects and must run once per element, even
    // while the list is being compacted.
    struct Odd : ArrayUtils::ICheck<int> {
        int calls = 0;
        bool Check(const int& v) override { return ++calls, v % 2 == 1; }
    } odd;
    std::vector<int> list = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ArrayUtils::RemoveOn(list, odd), 3);
    EXPECT_EQ(odd.calls, 6);
    EXPECT_THAT(list, ElementsAre(2, 4, 6));
    EXPECT_EQ(ArrayUtils::RemoveOn(list, [](int v) { return v > 10; }), 0);
}

TEST(ArrayUtils, DescartesSkipsEmptyLists) {
    using Lists = std::vector<std::vector<std::string>>;
    // An empty list is left out instead of emptying the product. The last list varies fastest.
    EXPECT_EQ(ArrayUtils::Descartes(Lists{{"a", "b"}, {}, {"c"}}), (Lists{{"a", "c"}, {"b", "c"}}));
    EXPECT_EQ(ArrayUtils::Descartes(Lists{{"a", "b"}, {"x", "y"}}),
              (Lists{{"a", "x"}, {"a", "y"}, {"b", "x"}, {"b", "y"}}));
    EXPECT_THAT(ArrayUtils::Descartes(Lists{}), IsEmpty());
    // Lists that are all empty give one empty combination, while no lists at all give no
    // combination.
    EXPECT_EQ(ArrayUtils::Descartes(Lists{{}, {}}), (Lists{{}}));
}

struct Base {
    // The virtual destructor makes the type polymorphic, which a checked downcast needs.
    virtual ~Base() = default;
};
struct Derived : Base {};

TEST(ArrayUtils, TransferCastsEachElement) {
    const auto derived = std::make_shared<Derived>();
    const std::vector<std::shared_ptr<Base>> source = {derived, nullptr};
    // A null element passes through as null; an element of the wrong type throws.
    EXPECT_THAT(ArrayUtils::Transfer<std::shared_ptr<Derived>>(source), ElementsAre(derived, nullptr));
    const std::vector<std::shared_ptr<Base>> mixed = {std::make_shared<Base>()};
    EXPECT_THROW(ArrayUtils::Transfer<std::shared_ptr<Derived>>(mixed), platform::ConversionError);
    EXPECT_THAT(ArrayUtils::Transfer<std::shared_ptr<Derived>>(std::vector<std::shared_ptr<Base>>{}), IsEmpty());
}

TEST(ArrayUtils, BufferHelpers) {
    // Grows in steps until the size is above the second argument, not just equal to it: 4 against
    // 4 gives 8, and 4 against 11 goes over 8 to 12. A step of zero could never get there and is
    // refused.
    EXPECT_EQ(ArrayUtils::Increment(4, 4, 4), 8);
    EXPECT_EQ(ArrayUtils::Increment(4, 11, 4), 12);
    EXPECT_EQ(ArrayUtils::Increment(0, 0, 10), 10);
    EXPECT_THROW(ArrayUtils::Increment(4, 4, 0), platform::OutOfRangeError);

    std::vector<int> array = {1, 2, 3, 4};
    EXPECT_THAT(ArrayUtils::Resize<int>(array, 2), ElementsAre(1, 2));
    EXPECT_THAT(ArrayUtils::Resize<int>(array, 6), ElementsAre(1, 2, 3, 4, 0, 0));
    EXPECT_EQ(ArrayUtils::Resize(array, 3, 4).size(), 4u);
    EXPECT_EQ(ArrayUtils::Resize(array, 4, 4).size(), 8u);

    std::vector<int> target(3);
    // Copies two elements, then clears the whole source, including the 3 and 4 that were not
    // moved. The result refers to the target's own memory.
    const auto moved = ArrayUtils::Move<int>(array, target, 2);
    EXPECT_EQ(moved.data(), target.data());
    EXPECT_THAT(target, ElementsAre(1, 2, 0));
    EXPECT_THAT(array, ElementsAre(0, 0, 0, 0));
    EXPECT_THROW(ArrayUtils::Move<int>(array, target, 4), platform::OutOfRangeError);
}

struct Weighted : IRandomElement {
    explicit Weighted(float weight) : weight(weight) {}
    float GetWeight() override { return weight; }
    float weight;
};

std::vector<std::shared_ptr<Weighted>> WithWeights(std::vector<float> weights) {
    std::vector<std::shared_ptr<Weighted>> list;
    for (float weight : weights) list.push_back(std::make_shared<Weighted>(weight));
    return list;
}

TEST(ArrayRandom, ZeroWeightsAreNeverPicked) {
    for (double draw : {0.0, 0.25, 0.5, 0.999999}) {
        // Built anew for each draw, since Pick takes the chosen element out of the list.
        auto list = WithWeights({0, 0, 1});
        const auto third = list[2];
        EXPECT_EQ(ArrayRandom_ListMode::detail::Pick(list, draw), third) << draw;
        EXPECT_EQ(list.size(), 2u);
    }
    auto gap = WithWeights({1, 0, 1});
    const auto last = gap[2];
    // The total is 2, so the draw lands at 1.5, beyond the first element's share, and the zero
    // weight has no share to hit.
    EXPECT_EQ(ArrayRandom_ListMode::detail::Pick(gap, 0.75), last);
}

TEST(ArrayRandom, PickFollowsTheRunningTotal) {
    auto list = WithWeights({1, 2, 1});
    const auto first = list[0];
    const auto second = list[1];
    EXPECT_EQ(ArrayRandom_ListMode::detail::Pick(list, 0.0), first);
    // The first is gone by now, leaving weights 2 and 1. The draw lands at 0.5 * 3 = 1.5, still
    // inside the second's share of 2.
    EXPECT_EQ(ArrayRandom_ListMode::detail::Pick(list, 0.5), second);
    auto single = WithWeights({0});
    EXPECT_NE(ArrayRandom_ListMode::detail::Pick(single, 0.3), nullptr);  // The only element, whatever its weight.
    EXPECT_THAT(single, IsEmpty());
    EXPECT_THROW(ArrayRandom_ListMode::detail::Pick(single, 0.3), platform::OutOfRangeError);
    auto zeros = WithWeights({0, 0});
    EXPECT_EQ(support::ErrorOf([&] { ArrayRandom_ListMode::detail::Pick(zeros, 0.3); }), "all possible is zero");
}

TEST(ArrayRandom, RandomFillsTheTargetToItsSizeWithoutRepeats) {
    const auto source = WithWeights({1, 2, 3, 4, 5});
    std::vector<std::shared_ptr<Weighted>> target = {source[0]};
    // The 3 is the final size of the target, not the number to add: one element is there already,
    // so two are drawn.
    ArrayRandom_ListMode::Random(source, target, 3);
    ASSERT_EQ(target.size(), 3u);
    EXPECT_NE(target[1], target[2]);

    std::vector<std::shared_ptr<Weighted>> all;
    ArrayRandom_ListMode::Random(source, all, 5);
    EXPECT_EQ(all, source);  // In order, with no draw.

    auto withNull = source;
    withNull.push_back(nullptr);
    std::vector<std::shared_ptr<Weighted>> none;
    EXPECT_THROW(ArrayRandom_ListMode::Random(withNull, none, 2), platform::ArgumentError);
    // The pooled working list must be given back even when the call throws.
    EXPECT_EQ(ListPool<std::shared_ptr<Weighted>>::countActive(), 0);
}

}  // namespace
}  // namespace keln
