/*
 * Checks rectangles, bounding boxes, planes and view frustums at their edges, where an inclusive
 * or exclusive comparison decides the result. Frustum planes are built from a projection times the
 * inverse of the eye's placement, and their normals point inward.
 */
#include "platform/math/plane.h"
#include "platform/math/rect.h"
#include "tests/support/near_vector.h"

namespace platform {
namespace {

using support::NearVector;

TEST(Rect, UpperEdgesAreOutsideAndTouchingIsNoOverlap) {
    const Rect rect = Rect::FromMinMax({1, 2}, {4, 6});
    EXPECT_TRUE(rect.Contains({1, 2}));
    for (const Vector2 outside : {Vector2(4, 3), {2, 6}, {0.9f, 3}, {2, 1.9f}}) EXPECT_FALSE(rect.Contains(outside));

    EXPECT_TRUE(rect.Overlaps({3.9f, 5.9f, 1, 1}));
    EXPECT_TRUE(rect.Overlaps({0, 0, 9, 9}));
    // Unit squares that touch the right, left, upper and lower edge in turn.
    for (const Vector2 corner : {Vector2(4, 3), {0, 3}, {2, 6}, {2, 1}}) {
        EXPECT_FALSE(rect.Overlaps({corner, Vector2::kOne})) << ToString(corner);
    }
}

TEST(Bounds, AroundPointsNeedNotHoldTheOrigin) {
    // No point lies near the origin, so a box that began as the default one would stretch to
    // include it.
    const Vector3 points[] = {{1, 9, -3}, {4, 5, -7}, {2, 6, -1}};
    EXPECT_EQ(ToString(Bounds::Around(points)), "center (2.5, 7, -4), extents (1.5, 2, 3)");
    EXPECT_EQ(Bounds::Around({}), Bounds());
}

TEST(Plane, MeasuresAndMeetsRaysInWorldUnits) {
    // The normal has length 5 and must be normalized: the point at y = -1 is 3 below the plane at
    // y = 2, not 15.
    const Plane ground({0, 5, 0}, Vector3(7, 2, 7));
    EXPECT_EQ(ground.SignedDistance({1, -1, 1}), -3);

    // The direction has length 50 and is scaled to (0.6, -0.8, 0), so falling 4 takes 5 units and
    // moves x by 3.
    const Ray falling({0, 6, 0}, {30, -40, 0});
    EXPECT_THAT(falling.PointAt(ground.Raycast(falling).value()), NearVector({3, 2, 0}));
    EXPECT_EQ(ground.Raycast({Vector3::kZero, Vector3::kUp}), 2);
    for (const Vector3 direction : {Vector3::kDown, Vector3::kRight, Vector3::kZero}) {
        EXPECT_EQ(ground.Raycast({Vector3::kZero, direction}), std::nullopt);
    }
}

TEST(Plane, FrustumKeepsBoxesThatReachInAndDropsTheRest) {
    const Matrix4x4 eye = Matrix4x4::Translate({100, 0, 0});
    const auto planes = FrustumPlanes(Matrix4x4::Perspective(90, 2, 5, 50) * Inverse(eye));
    // Centres of boxes two units wide: one that just reaches over each face, and one just clear of it.
    const std::pair<Vector3, Vector3> faces[] = {
        {{-22.9f, 0, -10}, {-23.1f, 0, -10}}, {{22.9f, 0, -10}, {23.1f, 0, -10}}, {{0, -11.9f, -10}, {0, -12.1f, -10}},
        {{0, 11.9f, -10}, {0, 12.1f, -10}},   {{0, 0, -4.1f}, {0, 0, -3.9f}},     {{0, 0, -50.9f}, {0, 0, -51.1f}}};
    for (const auto& [reaching, clear] : faces) {
        EXPECT_TRUE(ReachesInside(planes, {eye.MultiplyPoint(reaching), Vector3::kOne})) << ToString(reaching);
        EXPECT_FALSE(ReachesInside(planes, {eye.MultiplyPoint(clear), Vector3::kOne})) << ToString(clear);
    }
    // This box encloses the whole frustum, so it has no corner inside and must still be kept.
    EXPECT_TRUE(ReachesInside(planes, {{}, Vector3::kOne * 1000}));
}

TEST(Plane, FarPlaneOfALongViewKeepsItsNormal) {
    const Plane far = FrustumPlanes(Matrix4x4::Perspective(60, 1, 0.01f, 5000))[5];
    EXPECT_THAT(far.normal, NearVector(Vector3::kForward));
    // The near and far distances differ by a factor of 500,000, which leaves few exact digits for
    // the far plane; hence the wide tolerance.
    EXPECT_NEAR(far.distance, 5000, 250);
}

}  // namespace
}  // namespace platform
