/*
 * Checks the value interpolators, the factory that finds the default one for a type, and
 * PathInterpolator, which turns a progress into a point on a list of waypoints. Setting the
 * waypoints measures the path and gives each segment a weight, its share of the total length.
 * Interpolate then uses these weights to find the segment and the place within it, and remembers
 * the segment's index. The path tests therefore look at weights first and at points afterwards,
 * down to paths with repeated, single or no points.
 */
#include "framework/runtime/tween/interpolator.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "framework/runtime/tween/interpolator_factory.h"
#include "framework/runtime/tween/path_interpolator.h"

namespace keln {
namespace {

using Points = std::vector<Vector3>;

// The kind is set before the waypoints, because setWaypoints measures the path and a curve is
// longer than the straight lines between its points.
std::shared_ptr<PathInterpolator> PathOf(Points points, EasePathType type = EasePathType::LINE) {
    auto path = std::make_shared<PathInterpolator>();
    path->pathType = type;
    path->setWaypoints(std::make_shared<const Points>(std::move(points)));
    return path;
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Interpolators, IntegersRoundHalfToEvenAndWrap) {
    IntInterpolator& ints = *IntInterpolator::instance();
    // The halves go to the even neighbour: 2.5 to 2, 3.5 to 4 and −2.5 to −2.
    EXPECT_EQ(ints.Interpolate(0, 5, 0.5f), 2);
    EXPECT_EQ(ints.Interpolate(0, 7, 0.5f), 4);
    EXPECT_EQ(ints.Interpolate(0, -5, 0.5f), -2);
    // Progress is not limited to 0..1 here: 10 + 10 * 1.5 is 25.
    EXPECT_EQ(ints.Interpolate(10, 20, 1.5f), 25);
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(ints.Add(kMax, 1), std::numeric_limits<int32_t>::min());
    // The difference wraps to −2; the result saturates rather than overflowing.
    EXPECT_EQ(ints.Interpolate(kMax, std::numeric_limits<int32_t>::min() + 1, 0), kMax);
}

TEST(Interpolators, OnlyColourClampsItsProgress) {
    const Color from(0, 0, 0, 0), to(1, 0.5f, 0.25f, 1);
    EXPECT_EQ(ColorInterpolator::instance()->Interpolate(from, to, 1.5f), to);
    EXPECT_EQ(ColorInterpolator::instance()->Interpolate(from, to, -1), from);
    // Only the progress is clamped, not the channels: adding two colours may go above 1.
    EXPECT_EQ(ColorInterpolator::instance()->Add(to, to), Color(2, 1, 0.5f, 2));
    EXPECT_EQ(Vector3Interpolator::instance()->Interpolate({0, 0, 0}, {2, 4, -2}, 1.5f), Vector3(3, 6, -3));
    EXPECT_EQ(FloatInterpolator::instance()->Interpolate(1, 3, -0.5f), 0);
    const Rect rect = RectInterpolator::instance()->Interpolate({0, 0, 10, 10}, {10, 20, 30, 40}, 0.5f);
    EXPECT_EQ(rect.x, 5);
    EXPECT_EQ(rect.height, 25);
}

TEST(Interpolators, EulerAnglesTurnTheShortWayWithoutWrapping) {
    struct Case {
        float from, to, expected;
    };
    // The difference is brought into the half turn before it is scaled: 350 to 10 is +20, so
    // halfway is 360, and 0 to 190 is −170, so halfway is −85. A difference of exactly 180 is kept
    // as it is, in both directions.
    for (const Case c : {Case{350, 10, 360}, Case{10, 350, 0}, Case{0, 180, 90}, Case{0, 190, -85}, Case{180, 0, 90}}) {
        EXPECT_FLOAT_EQ(EulerInterpolator::lerp(c.from, c.to, 0.5f), c.expected) << c.from << " to " << c.to;
    }
    // Each axis picks its own short way, and the end is not folded back into 0..360: 350 + 20
    // stays 370.
    EXPECT_EQ(EulerInterpolator::instance()->Interpolate({350, 0, 10}, {10, 0, 350}, 1), Vector3(370, 0, -10));
}

TEST(InterpolatorFactory, GivesTheDefaultsAndNamesWhatItLacks) {
    EXPECT_EQ(InterpolatorFactory::Get<Vector3>(), Vector3Interpolator::instance());
    EXPECT_EQ(InterpolatorFactory::Get<int32_t>(), IntInterpolator::instance());
    // The flag decides what a type without a default does: false gives null, true throws. A null
    // type throws even with false.
    EXPECT_EQ(InterpolatorFactory::Get(&typeid(EasePathType), false), nullptr);
    try {
        InterpolatorFactory::Get(&typeid(EasePathType), true);
        // Reached only if the call above did not throw. The try block is used instead of
        // EXPECT_THROW so that the message can be compared.
        ADD_FAILURE();
    } catch (const KeyNotFoundError& error) {
        EXPECT_STREQ(error.what(), "There is no default interpolator defined for type 'EasePathType'");
    }
    try {
        InterpolatorFactory::Get(nullptr, false);
        ADD_FAILURE();
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "You must provide a System Type value");
    }
    // A type that has a default refuses a second one, and the line after it checks that the first
    // is still in place.
    EXPECT_THROW(InterpolatorFactory::Register<float>(std::make_shared<FloatInterpolator>()), ArgumentError);
    EXPECT_EQ(InterpolatorFactory::Get<float>(), FloatInterpolator::instance());
    EXPECT_THROW(InterpolatorFactory::Register<Vector3>(nullptr), ArgumentError);
}

TEST(PathInterpolators, StraightPathsShareProgressByLength) {
    const auto path = PathOf({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}});
    // The segments are 1 and 3 long, so they weigh a quarter and three quarters. There is one
    // weight per point, and the last, which starts no segment, is 0.
    EXPECT_THAT(path->weights(), testing::ElementsAre(0.25f, 0.75f, 0));
    EXPECT_EQ(path->totalDistance(), 4);
    struct Case {
        float at;
        Vector3 point;
        int32_t index;
    };
    // A progress on a boundary falls in the later segment; past the end the last segment goes on.
    for (const Case c : {Case{0.1f, {0.4f, 0, 0}, 0}, Case{0.25f, {1, 0, 0}, 1}, Case{0.5f, {1, 1, 0}, 1},
                         Case{1, {1, 3, 0}, 1}, Case{1.2f, {1, 3.8f, 0}, 1}, Case{-0.1f, {-0.4f, 0, 0}, 0}}) {
        // Progress 0.5 is 0.25 into a segment of weight 0.75, a third of its length 3, hence y =
        // 1. Interpolate has to come before pathIndex, since it is what updates the index.
        ExpectNear(path->Interpolate(c.at), c.point);
        EXPECT_EQ(path->pathIndex(), c.index) << c.at;
    }
    // A path yields positions, not offsets, so Add drops its first argument and returns the
    // second.
    EXPECT_EQ(path->Add({5, 5, 5}, {1, 2, 3}), Vector3(1, 2, 3));
    Vector3 point;
    int32_t index = -1;
    // No segment has index 7, so finding it again after Sample proves that Sample reports through
    // its arguments and leaves the path's own index alone.
    path->setPathIndex(7);
    path->Sample(0.5f, index, point);
    EXPECT_EQ(index, 1);
    ExpectNear(point, {1, 1, 0});
    EXPECT_EQ(path->pathIndex(), 7);
}

TEST(PathInterpolators, CurvesGiveEachSegmentItsShareOfTheLength) {
    const Points points{{0, 0, 0}, {1, 2, 0}, {4, 2, 0}, {5, 0, 0}, {9, 0, 1}};
    const auto path = PathOf(points, EasePathType::CATMULLROM);
    // Each segment's arc length, measured far finer than the path measures itself.
    const auto n = static_cast<int32_t>(points.size());
    std::vector<double> lengths;
    double total = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        // k runs from −1 to n, one step outside the list at both ends, and Range has to bring it
        // back to the first or last waypoint.
        const auto at = [&](int32_t k) { return points[static_cast<size_t>(PathInterpolator::Range(k, n - 1))]; };
        double length = 0;
        Vector3 previous = at(i);
        for (int k = 1; k <= 2000; ++k) {
            const Vector3 point = PathInterpolator::calmullrom(at(i - 1), at(i), at(i + 1), at(i + 2),
                                                               static_cast<float>(k) / 2000, 0.5f);
            const Vector3 d = point - previous;
            length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            previous = point;
        }
        lengths.push_back(length);
        total += length;
    }
    EXPECT_NEAR(path->totalDistance(), total, 0.01 * total);
    // The sum of the weights before segment i, which is the progress at which waypoint i is
    // reached. It must be used before this segment's own weight is added.
    float share = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        EXPECT_NEAR(path->weights()[static_cast<size_t>(i)], lengths[static_cast<size_t>(i)] / total, 0.005) << i;
        // The point reaches each waypoint at the progress that the path before it takes.
        ExpectNear(path->Interpolate(share), points[static_cast<size_t>(i)], 1e-4f);
        share += path->weights()[static_cast<size_t>(i)];
    }
    ExpectNear(path->Interpolate(0), points.front());
    ExpectNear(path->Interpolate(1), points.back());
}

TEST(PathInterpolators, TwoPointCurvesAreMeasuredStraightButSampledOnTheCurve) {
    const auto path = PathOf({{0, 0, 0}, {2, 0, 0}}, EasePathType::CATMULLROM);
    EXPECT_EQ(path->totalDistance(), 2);
    // With both outer control points on the nearer waypoint the curve eases in and out along the line.
    ExpectNear(path->Interpolate(0.25f), {0.40625f, 0, 0});
    // A straight line would give x = 0.5 at a quarter; the curve is still behind at 0.40625. By
    // symmetry the two meet in the middle.
    ExpectNear(path->Interpolate(0.5f), {1, 0, 0});
}

TEST(PathInterpolators, DegeneratePathsGiveTheirPointsInsteadOfNaN) {
    // The last segment has no length and a weight of 0, yet progress 1 falls on its boundary,
    // where dividing by the weight would give 0 / 0.
    const auto repeated = PathOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    ExpectNear(repeated->Interpolate(1), {1, 0, 0});
    ExpectNear(repeated->Interpolate(0.5f), {0.5f, 0, 0});
    // Here the total length itself is 0, so the weights cannot come from a plain division by it.
    const auto still = PathOf({{2, 2, 2}, {2, 2, 2}}, EasePathType::CATMULLROM);
    ExpectNear(still->Interpolate(0.7f), {2, 2, 2});
    const auto single = PathOf({{3, 1, 4}});
    ExpectNear(single->Interpolate(0.5f), {3, 1, 4});
    EXPECT_EQ(single->start(), single->destiny());
    // An empty list is refused as soon as it is set, whereas a path that was given no list throws
    // when it is sampled.
    EXPECT_THROW(PathOf({}), OutOfRangeError);
    PathInterpolator empty;
    EXPECT_THROW(empty.Interpolate(0.5f), MissingObjectError);
}

TEST(PathInterpolators, ReusesLongerWeightsAndReadsAShrunkListWithinBounds) {
    // Not const, so that the test can shrink the list while the path still shares it.
    auto shared = std::make_shared<Points>(Points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    PathInterpolator path;
    path.setWaypoints(shared);
    const float* const weights = path.weights().data();
    path.setWaypoints(std::make_shared<const Points>(Points{{0, 0, 0}, {0, 2, 0}}));
    EXPECT_EQ(path.weights().data(), weights);
    // The weights keep the length of the longest list so far, so their count says nothing about
    // the number of waypoints, and entries past the current list are leftovers.
    EXPECT_EQ(path.weights().size(), 4);
    ExpectNear(path.Interpolate(0.5f), {0, 1, 0});
    path.setWaypoints(shared);
    // Measured for four points, read on two: the point runs on along the line, and nothing is read past the list.
    shared->resize(2);
    // Each weight is a third. With two points left, the first segment is the last, and progress 1
    // is three times its weight, hence x = 3.
    ExpectNear(path.Interpolate(1), {3, 0, 0});
}

}  // namespace
}  // namespace keln
