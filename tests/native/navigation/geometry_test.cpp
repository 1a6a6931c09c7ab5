/*
 * Checks the triangle and heap primitives against hand-worked cases. The triangle tests settle
 * which borders count as inside, what an upright triangle answers, and that two ways to a distance
 * agree exactly. PopOrder fills a heap, may rescore one node, then drains it, so the heap test
 * compares lists of node ids.
 */
#include <gtest/gtest.h>

#include <vector>

#include "native/navigation/containers/min_heap.h"
#include "native/navigation/geometry/nav_tri.h"
#include "tests/support/seeded_random.h"

namespace tarnvek {
namespace {

TEST(NavTri, FootprintIncludesItsLowBoundsAndNotItsHighOnes) {
    const NavTri low(0, {0, 5, 0}, {0, 5, 2}, {2, 5, 0}), high(1, {2, 0, 2}, {2, 0, 0}, {0, 0, 2});
    EXPECT_TRUE(low.Contains({0, -3, 1}));
    // (1, 1) lies on the hypotenuse that both triangles share, and height plays no part.
    EXPECT_TRUE(low.Contains({1, 0, 1}) && high.Contains({1, 0, 1}));
    EXPECT_FALSE(low.Contains({1.1, 5, 1}));
    EXPECT_FALSE(high.Contains({2, 0, 1}));
    EXPECT_FALSE(high.Contains({1, 0, 2}));
}

TEST(NavTri, UprightTriangleContainsNothingButStopsARayEvenBehindItsOrigin) {
    const NavTri upright(4, {0, 0, 0}, {2, 0, 2}, {1, 3, 1});
    EXPECT_FALSE(upright.Contains({1, 1, 1}));
    EXPECT_EQ(upright.Surface({1, 1, 1, 9}).t, 9);
    NVec point;
    double distance;
    // The plane is x = z, so 3 + 4d = 1 gives d = -0.5, and the hit takes the triangle's id as its
    // tag.
    ASSERT_TRUE(upright.Ray({3, 1, 1}, {4, 0, 0}, point, distance));
    EXPECT_EQ(distance, -0.5);
    EXPECT_TRUE(Same(point, {1, 1, 1}));
    EXPECT_EQ(point.t, 4);
}

TEST(NavTri, DistanceRoundsExactlyLikeTheNearestPoint) {
    support::SeededRandom random(1);
    const auto point = [&] { return NVec{random.Between(-9, 9), random.Between(-2, 2), random.Between(-9, 9)}; };
    for (int i = 0; i < 2000; ++i) {
        const NVec a = point(), b = i % 10 == 0 ? a : point(), c = point(), p = point();
        const NavTri tri(0, a, b, c);
        ASSERT_EQ(tri.Distance(p), tri.Contains(p) ? 0 : (tri.Nearest(p, false) - p).Length());
    }
}

std::vector<int32_t> PopOrder(const std::vector<double>& scores, int32_t improved = -1) {
    Nav::MinHeap heap;
    heap.Reset(scores.size());
    for (size_t node = 0; node < scores.size(); ++node) heap.Add(static_cast<int32_t>(node), scores[node]);
    if (improved >= 0) heap.Rescore(improved, 0);
    std::vector<int32_t> order;
    while (!heap.empty()) order.push_back(heap.Pop());
    return order;
}

TEST(MinHeap, RightChildWinsTiesAndAnImprovedNodeWaitsItsTurn) {
    EXPECT_EQ(PopOrder({2, -1, 0, -7.5, 1e300}), (std::vector{3, 1, 2, 0, 4}));
    // On a tie the node moved to the root still sinks to the right, so node 2 follows node 0.
    EXPECT_EQ(PopOrder({1, 1, 1, 1, 1}), (std::vector{0, 2, 4, 1, 3}));
    // Node 2 now scores 0, yet node 0 keeps the root until it is popped.
    EXPECT_EQ(PopOrder({1, 2, 3, 4}, 2), (std::vector{0, 2, 1, 3}));
}

}  // namespace
}  // namespace tarnvek
