/*
 * Checks curve evaluation between keys, outside them and at steps, and that a key whose time is
 * NaN is refused.
 */
#include "platform/math/curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/error.h"

namespace platform {
namespace {

TEST(Curve, KeysOnACubicReproduceItInAnyOrder) {
    const auto cubic = [](float t) { return t * t * t - 2 * t + 1; };
    // The tangents are the exact derivative 3t² - 2, so cubic interpolation between the keys must
    // give back the polynomial itself.
    const auto keyAt = [&](float t) { return Keyframe(t, cubic(t), 3 * t * t - 2, 3 * t * t - 2); };
    const Curve curve({keyAt(2), keyAt(-1), keyAt(0.25f)});
    for (float t = -1; t <= 2; t += 0.125f) EXPECT_NEAR(curve.Evaluate(t), cubic(t), 1e-5f) << t;
}

TEST(Curve, EndsHoldOutsideTheKeys) {
    const Curve line = Curve::Linear(1, 10, 3, 20);
    EXPECT_EQ(line.Evaluate(1.5f), 12.5f);
    EXPECT_EQ(line.Evaluate(-INFINITY), 10);
    EXPECT_EQ(line.Evaluate(4), 20);
    EXPECT_EQ(line.Evaluate(NAN), 20);
    EXPECT_EQ(Curve({Keyframe(5, 7)}).Evaluate(0), 7);
    EXPECT_EQ(Curve().Evaluate(1), 0);
}

TEST(Curve, InfiniteTangentsAndSharedTimesAreSteps) {
    // An infinite tangent on either side of a segment holds its left value until the next key. Of
    // two keys at time 3, the later one decides the value there, 8.
    const Curve curve({{0, 1, 0, INFINITY}, {1, 2}, {2, 3, -INFINITY, 0}, {3, 3}, {3, 8}, {4, 8}});
    for (const auto& [time, value] : {std::pair{0.99f, 1}, {1, 2}, {1.99f, 2}, {2.99f, 3}, {3, 8}}) {
        EXPECT_EQ(curve.Evaluate(time), value) << time;
    }
}

TEST(Curve, RefusesAKeyThatCannotBeOrdered) { EXPECT_THROW(Curve({{0, 0}, Keyframe(NAN, 1)}), ArgumentError); }

}  // namespace
}  // namespace platform
