/*
 * Exercises flat geometry: crossings of lines, segments and circles, rectangle arithmetic, point
 * sorting, polygon clipping and overlap of boxes. Results often come back through output
 * arguments, so the tests check what these hold after a failure as well as after a success. Some
 * helpers keep shared state, namely a corner buffer, the sorting centre and pooled lists, and this
 * state is checked right after the call that uses it. Expected values are small enough to work out
 * by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/foundation/containers/list_pool.h"
#include "framework/foundation/math/line_math.h"
#include "framework/foundation/math/rect_math.h"
#include "tests/support/error_of.h"
#include "tests/support/seeded_random.h"

namespace keln {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace LM = LineMath2F;
namespace RM = RectMath2F;

TEST(LineMath, SegmentsCrossAtTheirEndsButNotWhenCollinear) {
    // Starting from a value that no case yields shows that a failed call really writes zero.
    Vector2 at(9, 9);
    EXPECT_TRUE(LM::SegmentsIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}, at));
    EXPECT_EQ(at, Vector2(1, 1));
    EXPECT_TRUE(LM::SegmentsIntersect({0, 0}, {1, 0}, {1, 0}, {1, 5}, at));
    EXPECT_EQ(at, Vector2(1, 0));
    // The two segments overlap from x = 1 to x = 2, but collinear ones have no single crossing and
    // report none.
    EXPECT_FALSE(LM::SegmentsIntersect({0, 0}, {2, 0}, {1, 0}, {3, 0}, at));
    EXPECT_EQ(at, Vector2(0, 0));
    at = {9, 9};
    // The lines would meet at (2, 0), past the first segment's end at x = 1. The line test further
    // down accepts the same four points.
    EXPECT_FALSE(LM::SegmentsIntersect({0, 0}, {1, 0}, {2, -1}, {2, 1}, at));
    EXPECT_EQ(at, Vector2(0, 0));
    EXPECT_FALSE(LM::SegmentsIntersect({0, 0}, {0, 0}, {0, 0}, {1, 1}));

    EXPECT_TRUE(LM::LineIntersect({0, 0}, {1, 0}, {2, -1}, {2, 1}, at));
    EXPECT_EQ(at, Vector2(2, 0));
    EXPECT_FALSE(LM::LineIntersect({0, 0}, {1, 1}, {0, 1}, {1, 2}, at));
    EXPECT_EQ(at, Vector2(0, 0));
    // A Line holds a point and a direction, not two points: here y = 3 meets x = 5.
    EXPECT_TRUE(LM::LineIntersect(Line{{0, 3}, {1, 0}}, Line{{5, 0}, {0, 2}}, at));
    EXPECT_EQ(at, Vector2(5, 3));
    EXPECT_EQ(LM::SegmentDistance({0, 0}, {2, 2}, {0, 2}, {2, 0}), 0);
    // The closest points are (1, 0) and (3, 1), 2 apart in x and 1 in y.
    EXPECT_FLOAT_EQ(LM::SegmentDistance({0, 0}, {1, 0}, {3, 4}, {3, 1}), std::sqrt(5.0f));
}

TEST(LineMath, CircleCrossingsOfLinesAndSegments) {
    Vector2 a, b;
    // The crossings come in the order met on the way from the first point to the second.
    EXPECT_EQ(LM::LineCircleIntersect({-5, 0}, {5, 0}, {0, 0}, 2, a, b), 2);
    EXPECT_EQ(a, Vector2(-2, 0));
    EXPECT_EQ(b, Vector2(2, 0));
    // A tangent gives the touching point twice.
    EXPECT_EQ(LM::LineCircleIntersect({-5, 2}, {5, 2}, {0, 0}, 2, a, b), 2);
    EXPECT_EQ(a, Vector2(0, 2));
    EXPECT_EQ(b, a);
    EXPECT_EQ(LM::LineCircleIntersect({-5, 3}, {5, 3}, {0, 0}, 2, a, b), 0);
    EXPECT_EQ(a, Vector2());

    // For segments the result is a set of bits, not a count: 1 marks the crossing where the line
    // enters the circle, 2 the one where it leaves. A segment starting at the centre only leaves,
    // so it gives 2.
    struct Case {
        Vector2 from, to;
        int32_t bits;
    };
    const Case cases[] = {{{-5, 0}, {5, 0}, 3}, {{0, 0}, {5, 0}, 2}, {{-5, 0}, {0, 0}, 1},
                          {{-1, 0}, {1, 0}, 0}, {{3, 0}, {5, 0}, 0}, {{-5, 3}, {5, 3}, 0}};
    for (const Case& test : cases) {
        EXPECT_EQ(LM::SegmentCircleIntersect(test.from, test.to, {0, 0}, 2, a, b), test.bits) << test.from.x;
        // A crossing whose bit is clear is reset to zero, so callers must test the bits before
        // using the points.
        EXPECT_EQ(a, test.bits & 1 ? Vector2(-2, 0) : Vector2()) << test.from.x;
        EXPECT_EQ(b, test.bits & 2 ? Vector2(2, 0) : Vector2()) << test.from.x;
    }
}

TEST(RectMath, BoundariesOfNothingDifferByKind) {
    EXPECT_EQ(RM::CaculateBoundary(std::span<const Vector2>()), Rect());
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The explicit span types choose the overload. With no points, these three return a rectangle
    // turned inside out, while the Vector2 form returns a zero one, so callers cannot detect
    // emptiness the same way for all.
    for (const Rect& empty :
         {RM::CaculateBoundary(std::span<const Vector3>()), RM::CaculateBoundary(std::span<const UiVertex>()),
          RM::CaculateUVArea(std::span<const UiVertex>())}) {
        EXPECT_EQ(empty, Rect(kInfinity, kInfinity, -kInfinity, -kInfinity));
    }
    const Vector3 points[] = {{1, 5, 9}, {-2, 3, -9}, {4, 4, 0}};
    // The z values are ignored: x runs from -2 to 4 and y from 3 to 5, which gives width 6 and
    // height 2.
    EXPECT_EQ(RM::CaculateBoundary(points), Rect(-2, 3, 6, 2));
    UiVertex vertices[2];
    vertices[0].position = {1, 2, 0};
    vertices[0].uv0 = {0.5f, 0.25f, 0, 0};
    vertices[1].position = {3, -2, 7};
    vertices[1].uv0 = {1, 1, 0, 0};
    EXPECT_EQ(RM::CaculateBoundary(vertices), Rect(1, -2, 2, 4));
    EXPECT_EQ(RM::CaculateUVArea(vertices), Rect(0.5f, 0.25f, 0.5f, 0.75f));
}

TEST(RectMath, RectangleArithmetic) {
    EXPECT_EQ(RM::Union({0, 0, 1, 1}, {2, -1, 1, 1}), Rect(0, -1, 3, 2));
    // The margins are added on every side, so the width grows by 2 and the height by 1.
    EXPECT_EQ(RM::Extend({1, 1, 2, 2}, 1, 0.5f), Rect(0, 0.5f, 4, 3));
    EXPECT_EQ(RM::ContractTo({0, 0, 10, 4}, 2, 2), Rect(4, 1, 2, 2));
    // Wider than the area: full width, centred vertically. Taller: full height, centred horizontally.
    EXPECT_EQ(RM::GetDrawRect({0, 0, 200, 100}, {0, 0, 100, 100}), Rect(0, 25, 100, 50));
    EXPECT_EQ(RM::GetDrawRect({0, 0, 50, 100}, {10, 0, 100, 100}), Rect(35, 0, 50, 100));
    EXPECT_EQ(RM::GetDrawRect({0, 0, 1, 1}, {3, 4, 5, 5}), Rect(3, 4, 5, 5));
    // The corners go into a buffer that rectV exposes, and another fill replaces them.
    RM::fill({1, 2, 3, 4});
    EXPECT_THAT(RM::rectV(), ElementsAre(Vector2(1, 2), Vector2(4, 2), Vector2(4, 6), Vector2(1, 6)));
}

TEST(RectMath, ConvexContainmentFollowsTheWinding) {
    const Vector2 anticlockwise[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const Vector2 clockwise[] = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
    EXPECT_TRUE(RM::Contains(anticlockwise, {1, 1}));
    // Points on an edge or a corner count as inside.
    EXPECT_TRUE(RM::Contains(anticlockwise, {2, 1}));
    EXPECT_TRUE(RM::Contains(anticlockwise, {0, 0}));
    EXPECT_FALSE(RM::Contains(anticlockwise, {2.1f, 1}));
    // Each edge must have the point on its left, so a clockwise outline rejects even its own
    // middle.
    EXPECT_FALSE(RM::Contains(clockwise, {1, 1}));
    // With no edges nothing can reject the point, so an empty outline contains every point.
    EXPECT_TRUE(RM::Contains({}, {100, 100}));
}

TEST(RectMath, ClockWiseSortsIntoTheAnticlockwiseCycle) {
    support::SeededRandom random(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<Vector2> points;
        // Braces evaluate their items from left to right, so x is drawn before y whatever the
        // compiler.
        for (int at = 0; at < 12; ++at) points.push_back({random.Between(-5, 5), random.Between(-5, 5)});
        const Vector2 centre(0.25f, -0.5f);
        RM::clock_wise(points, centre);
        // The centre stays behind in the shared sorter after the call, so it reflects the latest
        // sort.
        EXPECT_EQ(RM::s_clock_wise().center, centre);
        // Around a full turn every step goes counter-clockwise but one, which closes the cycle.
        int turnsBack = 0;
        for (size_t at = 0; at < points.size(); ++at) {
            const Vector2 a = points[at] - centre;
            const Vector2 b = points[(at + 1) % points.size()] - centre;
            // A negative cross product means a clockwise step. That can happen once in a correct
            // order, where two neighbours are more than half a turn apart, as when all points lie
            // on one side of the centre.
            if (a.x * b.y - a.y * b.x < 0) ++turnsBack;
        }
        EXPECT_LE(turnsBack, 1);
    }
}

TEST(RectMath, SegmentAgainstRectangleEdges) {
    const Rect rect(0, 0, 4, 2);
    Vector2 at;
    EXPECT_TRUE(RM::Interset(rect, {-1, 1}, {5, 1}, at));
    // Of the crossings at x = 0 and x = 4, the one nearer the segment's start is returned.
    EXPECT_EQ(at, Vector2(0, 1));
    EXPECT_TRUE(RM::Interset(rect, {1, -1}, {1, 5}, at));
    EXPECT_EQ(at, Vector2(1, 0));
    // A segment wholly inside touches no edge. It counts as no intersection here, whereas Overlaps
    // below accepts such a segment and returns its own ends.
    EXPECT_FALSE(RM::Interset(rect, {1, 0.5f}, {2, 1}, at));
    EXPECT_EQ(at, Vector2());

    Vector2 inters[2];
    EXPECT_TRUE(RM::Overlaps(rect, {1, 1}, {2, 1}, inters));
    EXPECT_THAT(inters, ElementsAre(Vector2(1, 1), Vector2(2, 1)));
    EXPECT_TRUE(RM::Overlaps(rect, {1, 1}, {6, 1}, inters));
    EXPECT_THAT(inters, ElementsAre(Vector2(1, 1), Vector2(4, 1)));
    EXPECT_TRUE(RM::Overlaps(rect, {-1, 1}, {5, 1}, inters));
    EXPECT_THAT(inters, ElementsAre(Vector2(0, 1), Vector2(4, 1)));
    // On failure Overlaps leaves the output as it was, unlike Interset, which resets it.
    inters[0] = inters[1] = {9, 9};
    EXPECT_FALSE(RM::Overlaps(rect, {-1, 5}, {5, 5}, inters));
    EXPECT_THAT(inters, ElementsAre(Vector2(9, 9), Vector2(9, 9)));
    Vector2 one[1];
    EXPECT_EQ(support::ErrorOf([&] {
                  RM::Overlaps(rect, {0, 0}, {1, 1}, one);
              }),
              "The crossings need room for two points.");
}

TEST(RectMath, ClippingAConvexPolygonByARectangle) {
    const Rect rect(0, 0, 2, 2);
    const Vector2 cover[] = {{-1, -1}, {3, -1}, {3, 3}, {-1, 3}};
    // The polygon surrounds the rectangle, so what remains is the rectangle's own corners in
    // anticlockwise order.
    EXPECT_THAT(RM::PolygenIntersect(cover, rect),
                ElementsAre(Vector2(0, 0), Vector2(2, 0), Vector2(2, 2), Vector2(0, 2)));

    const Vector2 apart[] = {{5, 5}, {6, 5}, {6, 6}};
    EXPECT_THAT(RM::PolygenIntersect(apart, rect), IsEmpty());
    EXPECT_THAT(RM::PolygenIntersect({}, rect), IsEmpty());

    // A triangle over the lower right corner: its own corner inside, two crossings, and the rectangle's corner.
    const Vector2 triangle[] = {{1, -1}, {3, 1}, {1, 1}};
    EXPECT_THAT(RM::PolygenIntersect(triangle, rect),
                ElementsAre(Vector2(1, 0), Vector2(2, 0), Vector2(2, 1), Vector2(1, 1)));
    // Pooled lists borrowed while clipping must all be back, also after the calls above that found
    // nothing.
    EXPECT_EQ(ListPool<Vector2>::countActive(), 0);
}

TEST(RectMath, AddVertexDropsPointsWithinTheTolerance) {
    std::vector<Vector2> list;
    Vector2 centre;
    RM::AddVertex(list, {1, 1}, centre);
    RM::AddVertex(list, {1 + 5e-6f, 1}, centre);
    RM::AddVertex(list, {1 + 2e-5f, 1}, centre);
    EXPECT_EQ(list.size(), 2u);
    // The centre gathers the sum of the accepted points, not their mean: 1 + 1.00002. The point
    // 5e-6 away was dropped and adds nothing.
    EXPECT_FLOAT_EQ(centre.x, 2.00002f);
    EXPECT_EQ(centre.y, 2);
}

TEST(BoundsMath, TouchingIsNeitherOverlapNorEscape) {
    // The second argument is half the size, so this box runs from -1 to 1 on each axis.
    const Bounds unit({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(BoundsMath::Overalp(unit, Bounds({1.5f, 0, 0}, {1, 1, 1})));
    // The second box starts at x = 1, exactly where the first one ends.
    EXPECT_FALSE(BoundsMath::Overalp(unit, Bounds({2, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(BoundsMath::Overalp(unit, Bounds({0, 0, 3}, {1, 1, 1})));
    EXPECT_TRUE(BoundsMath::Contains(unit, unit));
    EXPECT_TRUE(BoundsMath::Contains(unit, Bounds({0.5f, 0, 0}, {0.5f, 1, 1})));
    // Its far side lies at 0.5 + 0.6 = 1.1, just outside.
    EXPECT_FALSE(BoundsMath::Contains(unit, Bounds({0.5f, 0, 0}, {0.6f, 1, 1})));
    EXPECT_FALSE(BoundsMath::Contains(Bounds({0.5f, 0, 0}, {0.5f, 1, 1}), unit));
}

}  // namespace
}  // namespace keln
