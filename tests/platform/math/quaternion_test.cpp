/*
 * Fixes the rotation conventions: left-handed turns in degrees, with Euler angles applied about z,
 * then x, then y. Most tests turn vectors and compare the results, or measure the angle between
 * two rotations, because different components or angles can name the same rotation. Seeded random
 * rotations and hand-picked cases cover the poles, opposite directions and input without a
 * direction.
 */
#include "platform/math/quaternion.h"

#include "platform/math/random.h"
#include "tests/support/near_vector.h"

namespace platform {
namespace {

using support::NearVector;

Vector3 AnyAngles(Random& random) {
    return Vector3(random.NextDouble(), random.NextDouble(), random.NextDouble()) * 360;
}

TEST(Quaternion, PositiveTurnsAreLeftHanded) {
    EXPECT_THAT(Quaternion::Euler(0, 90, 0) * Vector3::kForward, NearVector(Vector3::kRight));
    EXPECT_THAT(Quaternion::Euler(90, 0, 0) * Vector3::kForward, NearVector(Vector3::kDown));
    EXPECT_THAT(Quaternion::Euler(0, 0, 90) * Vector3::kRight, NearVector(Vector3::kUp));
    // A third of a turn about the diagonal moves each axis onto the next, and the axis given is
    // not of unit length.
    EXPECT_THAT(Quaternion::AngleAxis(120, {5, 5, 5}) * Vector3::kRight, NearVector(Vector3::kUp));
}

TEST(Quaternion, EulerAnglesApplyZThenXThenY) {
    const Quaternion z = Quaternion::AngleAxis(70, Vector3::kForward);
    const Quaternion x = Quaternion::AngleAxis(20, Vector3::kRight);
    const Quaternion y = Quaternion::AngleAxis(-130, Vector3::kUp);
    const Vector3 point(1, 2, 3);
    // Turns the point step by step, z first; in the product the rotation applied first therefore
    // stands on the right.
    const Vector3 turned = y * (x * (z * point));
    EXPECT_THAT(Quaternion::Euler(20, -130, 70) * point, NearVector(turned));
    EXPECT_THAT(y * x * z * point, NearVector(turned));
    EXPECT_THAT(Inverse(y * x * z) * turned, NearVector(point));
}

TEST(Quaternion, EulerAnglesReadBackWithinOneTurn) {
    // Each pair holds the angles given and those read back. A pitch of 100 reads as 80 with the
    // other two turned by 180. At a pitch of 90 or -90, yaw and roll share one axis, so roll reads
    // 0 and yaw takes both: 50 - 20 = 30 at the upper limit, 50 + 20 = 70 at the lower.
    const std::pair<Vector3, Vector3> cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}}, {{0, 360, -360}, {0, 0, 0}},
        {{37, 123, 0}, {37, 123, 0}}, {{0, 0, 180}, {0, 0, 180}},         {{100, 0, 0}, {80, 180, 180}},
        {{90, 50, 20}, {90, 30, 0}},  {{-90, 50, 20}, {270, 70, 0}},
    };
    for (const auto& [given, read] : cases)
        EXPECT_THAT(Quaternion::Euler(given).eulerAngles(), NearVector(read, 1e-4f));
}

TEST(Quaternion, EulerAnglesKeepTheRotationEvenBesideThePoles) {
    Random random(1);
    for (int i = 0; i < 3000; ++i) {
        Vector3 given = AnyAngles(random);
        // Every second round moves the pitch beside a pole, by 1 down to a millionth of a degree,
        // where reading the angles back is most delicate.
        if (i % 2) given.x = (i % 4 == 1 ? 90 : -90) + std::pow(10.0f, -given.x / 60);
        const Vector3 read = Quaternion::Euler(given).eulerAngles();
        // A tiny negative angle plus 360 rounds to 360 itself in a float, which the upper limit
        // refuses.
        for (int axis = 0; axis < 3; ++axis) ASSERT_TRUE(read[axis] >= 0 && read[axis] < 360) << ToString(read);
        ASSERT_LT(Angle(Quaternion::Euler(read), Quaternion::Euler(given)), 0.002f) << ToString(given);
    }
}

TEST(Quaternion, LookRotationRebuildsARotationFromItsAxes) {
    Random random(2);
    for (int i = 0; i < 200; ++i) {
        const Quaternion rotation = Quaternion::Euler(AnyAngles(random));
        // Neither direction has unit length, and the up hint leans toward forward, so it has to be
        // squared up before the axes match.
        const Quaternion look = Quaternion::LookRotation(rotation * Vector3(0, 0, 7), rotation * Vector3(0, 2, 1));
        ASSERT_LT(Angle(look, rotation), 0.001f);
    }
    // Here forward runs along the default up direction, and in the next line the hint is zero;
    // both must still give a usable rotation.
    EXPECT_THAT(Quaternion::LookRotation(Vector3::kUp) * Vector3::kForward, NearVector(Vector3::kUp));
    EXPECT_THAT(Quaternion::LookRotation(Vector3::kBack, {}) * Vector3(0, 1, 1), NearVector({0, 1, -1}));
}

TEST(Quaternion, FromToTakesTheShortestTurnEvenBetweenOpposites) {
    // Exact opposites leave the axis open, so only the angle and the final direction are checked.
    // The nearly opposite pair falls short of 180 by atan(0.001), about 0.0573 degrees.
    const struct {
        Vector3 from, to;
        float degrees;
    } cases[] = {{{2, 0, 0}, {0, 3, 0}, 90},
                 {{1, 2, 3}, {2, 4, 6}, 0},
                 {{1, 2, 3}, {-1, -2, -3}, 180},
                 {{0, 1, 0}, {0, -1, 0}, 180},
                 {{1, 0, 0}, {-1, 0, 0}, 180},
                 {{1, 0, 0}, {-1, 1e-3f, 0}, 179.9427f},
                 {{1e-3f, 0, 0}, {1e-3f, 1e-3f, 0}, 45}};
    for (const auto& [from, to, degrees] : cases) {
        const Quaternion turn = Quaternion::FromToRotation(from, to);
        EXPECT_THAT(turn * Normalized(from), NearVector(Normalized(to)));
        EXPECT_NEAR(Angle(turn, {}), degrees, 1e-3f);
    }
}

TEST(Quaternion, InputWithoutADirectionGivesIdentity) {
    for (const Vector3 none : {Vector3::kZero, Vector3(NAN, 0, 0)}) {
        EXPECT_EQ(Quaternion::LookRotation(none), Quaternion::kIdentity);
        EXPECT_EQ(Quaternion::AngleAxis(30, none), Quaternion::kIdentity);
        EXPECT_EQ(Quaternion::FromToRotation(none, Vector3::kUp), Quaternion::kIdentity);
        EXPECT_EQ(Quaternion::FromToRotation(Vector3::kUp, none), Quaternion::kIdentity);
        // The x component is 0 in the first round and NaN in the second, so both kinds of unusable
        // quaternion are normalized.
        EXPECT_EQ(Normalized(Quaternion(none.x, 0, 0, 0)), Quaternion::kIdentity);
    }
    EXPECT_EQ(Slerp({0, 0, 0, 0}, {0, 0, 0, 0}, 0.5f), Quaternion::kIdentity);
    EXPECT_EQ(Quaternion(0, 0, 0, 0).eulerAngles(), Vector3::kZero);
}

TEST(Quaternion, SlerpRunsEvenlyAlongTheShorterArc) {
    const Quaternion from = Quaternion::Euler(0, 340, 0);
    const Quaternion to = Quaternion::Euler(0, 60, 0);
    // From 340 to 60 the shorter arc is 80 degrees through 0, so t = 0.125 adds 10 and gives 350.
    // Unclamped, 1.5 reaches 340 + 120 = 460, read as 100, and -1 goes back to 260.
    for (const auto& [t, heading] : {std::pair{0.125f, 350.0f}, {0.5f, 20}, {1.5f, 100}, {-1, 260}}) {
        EXPECT_THAT(SlerpUnclamped(from, to, t).eulerAngles(), NearVector({0, heading, 0}, 1e-4f));
    }
    EXPECT_LT(Angle(Slerp(from, to, 1.5f), to), 1e-4f);
    // Negating all four components names the same rotation; blending the two without flipping a
    // sign would pass through zero.
    EXPECT_LT(Angle(SlerpUnclamped(to, {-to.x, -to.y, -to.z, -to.w}, 0.5f), to), 1e-4f);
}

}  // namespace
}  // namespace platform
