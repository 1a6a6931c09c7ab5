/*
 * Checks matrices by what they do to chosen points, rather than by their elements, for pivot
 * steps, skews, gradient boxes and shadow projections. Projection matrices are the exception and
 * are compared element by element. The pivot functions change the matrix they are given, so the
 * order of calls matters. The last tests set up a light camera around a box and copy its settings,
 * which needs the driven platform running first.
 */
#include "framework/foundation/math/matrix_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/camera.h"
#include "tests/support/driven_frames.h"
#include "tests/support/near_vector.h"

namespace keln {
namespace {

using support::NearVector;
namespace MU = MatrixUtils;

TEST(MatrixUtils, PivotStepsFollowWhatTheMatrixDoes) {
    const Vector3 pivot(3, 4, 0);
    Matrix4x4 turn;
    MU::Rotate(turn, 90, pivot);
    EXPECT_THAT(turn.MultiplyPoint3x4(pivot), NearVector(pivot));
    // A positive angle takes +x to +y, and the pivot itself stays in place.
    EXPECT_THAT(turn.MultiplyPoint3x4(pivot + Vector3(1, 0, 0)), NearVector(pivot + Vector3(0, 1, 0)));

    Matrix4x4 moved;
    MU::Translate(moved, {1, 2, 3});
    // A new step acts after those already in the matrix: the origin moves to (1, 2, 3) and is then
    // doubled. Scaling first would have left it at (1, 2, 3).
    MU::Scale(moved, {2, 2, 2});
    EXPECT_THAT(moved.MultiplyPoint3x4({0, 0, 0}), NearVector({2, 4, 6}));
    Matrix4x4 scaled;
    MU::Scale(scaled, {2, 3, 1}, {1, 1, 0});
    EXPECT_THAT(scaled.MultiplyPoint3x4({1, 1, 5}), NearVector({1, 1, 5}));
    // The point is one unit from the pivot on both axes, so it lands at (1 + 2, 1 + 3).
    EXPECT_THAT(scaled.MultiplyPoint3x4({2, 2, 0}), NearVector({3, 4, 0}));

    Matrix4x4 euler;
    MU::Rotate(euler, Vector3(0, 90, 0), {});
    EXPECT_THAT(euler.MultiplyPoint3x4({0, 0, 1}), NearVector({1, 0, 0}));
}

TEST(MatrixUtils, SkewSlantsEachAxisByTheOther) {
    EXPECT_EQ(MU::Skew({0, 0}), Matrix4x4::kIdentity);
    const float quarter = std::numbers::pi_v<float> / 4;
    const Matrix4x4 skew = MU::Skew({0, quarter});
    // Angles are in radians. The second one gives x * cos + y * sin as the new x, so a point on
    // the x axis also shrinks to 0.707.
    EXPECT_THAT(skew.MultiplyPoint3x4({0, 1, 0}), NearVector({0.7071068f, 1, 0}));
    EXPECT_THAT(skew.MultiplyPoint3x4({1, 0, 2}), NearVector({0.7071068f, 0, 2}));
    const Matrix4x4 about = MU::Skew({0, quarter}, {1, 1, 0});
    EXPECT_THAT(about.MultiplyPoint3x4({1, 1, 0}), NearVector({1, 1, 0}));
    // The first angle slants y by x, with the opposite sign.
    EXPECT_THAT(MU::Skew({quarter, 0}).MultiplyPoint3x4({1, 0, 0}), NearVector({1, -0.7071068f, 0}));
}

TEST(MatrixUtils, GradientBoxCoversTheTurnedRectangleAndInvertsBack) {
    const Rect rect(0, 0, 4, 2);
    const Matrix4x4 none = MU::BuildGradientBox(rect, 0);
    EXPECT_THAT(none.MultiplyPoint3x4({4, 2, 0}), NearVector({4, 2, 0}, 1e-5f));

    const Matrix4x4 box = MU::BuildGradientBox(rect, 90);
    // The box spans the turned shape, 2 wide by 4 high, about the rectangle's centre.
    EXPECT_THAT(box.MultiplyPoint3x4({2, 1, 0}), NearVector({2, 1, 0}, 1e-5f));
    // Seen from the centre (2, 1), the corner is (2, 1). A quarter turn makes it (-1, 2), and
    // stretching the 2 by 4 box to 4 by 2 gives (-2, 1), which is (0, 2) again in full
    // coordinates.
    EXPECT_THAT(box.MultiplyPoint3x4({4, 2, 0}), NearVector({0, 2, 0}, 1e-4f));
    EXPECT_THAT(box.MultiplyPoint3x4({0, 1, 0}), NearVector({2, 0, 0}, 1e-4f));
    // The shared buffer holds the turned corners before any stretching: (-1, 2) plus the centre.
    EXPECT_THAT(MU::helpV()[2], NearVector({1, 3, 0}, 1e-5f));
    const Matrix4x4 inner = MU::CalcInnerbound(rect, 90);
    EXPECT_THAT(inner.MultiplyPoint3x4({0, 2, 0}), NearVector({4, 2, 0}, 1e-4f));

    Vector3 points[] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
    // The array form overwrites the caller's points with the turned ones, so the originals must be
    // copied if still needed.
    MU::BuildGradientBox(points, 90);
    EXPECT_THAT(points[1], NearVector({3, 3, 0}, 1e-5f));
}

TEST(MatrixUtils, ShadowMatrixFlattensAlongTheLightAndKeepsThePlane) {
    const Vector3 normal(0, 2, 0);
    const Vector3 onPlane(0, 1, 0);
    // Neither the normal nor the lights have unit length, so the matrix must not depend on it.
    // With light (1, 2, 0.5), the point (2, 7, 1) falls by 6, three times the light, and lands at
    // (-1, 1, -0.5).
    for (const Vector3 light : {Vector3(0, 1, 0), Vector3(1, 2, 0.5f), Vector3(-0.3f, 0.5f, 0.2f)}) {
        const Matrix4x4 shadow = MU::CalcShadowMatrix(normal, onPlane, light);
        EXPECT_THAT(shadow.MultiplyPoint({5, 1, -3}), NearVector({5, 1, -3}, 1e-5f));
        const Vector3 p(2, 7, 1);
        const Vector3 cast = shadow.MultiplyPoint(p);
        EXPECT_NEAR(cast.y, 1, 1e-5f);
        // What moved, moved along the light.
        const Vector3 moved = cast - p;
        // A zero cross product accepts movement either way along the light.
        EXPECT_THAT(Cross(moved, light), NearVector({0, 0, 0}, 1e-4f));
    }
}

TEST(Perspective, ProjectionElements) {
    Matrix4x4 m;
    Perspective_LH::ViewLH(90, 1, 1, 11, m);
    EXPECT_NEAR(m(0, 0), 1, 1e-6);
    EXPECT_NEAR(m(1, 1), 1, 1e-6);
    // With near 1 and far 11 this is -far / (far - near), and the next element is -2 * far * near
    // / (far - near). The same formulas give -2 and -8 for 2 and 4.
    EXPECT_FLOAT_EQ(m(2, 2), -1.1f);
    EXPECT_FLOAT_EQ(m(2, 3), -2.2f);
    EXPECT_EQ(m(3, 2), -1);
    EXPECT_EQ(m(3, 3), 0);
    Perspective_LH::SetNearFar(m, 2, 4);
    EXPECT_FLOAT_EQ(m(2, 2), -2);
    EXPECT_FLOAT_EQ(m(2, 3), -8);
    Perspective_LH::Offset(60, 2, 1, 10, {0.25f, -0.5f}, m);
    // Half of 60 degrees is pi / 6, and the x scale is also divided by the aspect of 2.
    EXPECT_NEAR(m(0, 0), 1 / std::tan(std::numbers::pi / 6) / 2, 1e-5);
    EXPECT_EQ(m(0, 2), 0.25f);
    EXPECT_EQ(m(1, 2), -0.5f);

    const Matrix4x4 orth = Perspective_LH::Orth(4, 2, 1, 3);
    EXPECT_EQ(orth.row(0), Vector4(0.5f, 0, 0, 0));
    EXPECT_EQ(orth.row(1), Vector4(0, 1, 0, 0));
    // For near 1 and far 3 the depth scale is -2 / (3 - 1), and the shift is -(3 + 1) / (3 - 1).
    EXPECT_EQ(orth.row(2), Vector4(0, 0, -1, -2));
    EXPECT_EQ(orth.row(3), Vector4(0, 0, 0, 1));

    // The whole viewport as the scissor is the plain projection.
    Matrix4x4 plain, scissored;
    Perspective_LH::ViewLH(60, 2, 1, 10, plain);
    Perspective_LH::OffCenter(60, {0, 0, 200, 100}, 1, 10, {0, 0, 200, 100}, {0, 0, 200, 100}, scissored);
    EXPECT_EQ(scissored, plain);
    // The right half of the viewport: the same scale, the centre moved by a half.
    Perspective_LH::OffCenter(60, {0, 0, 200, 100}, 1, 10, {0, 0, 200, 100}, {100, 0, 100, 100}, scissored);
    // The scissor's centre is at x = 150, 50 right of the viewport's, which is half of the half
    // width 100. Its vertical centre does not move.
    EXPECT_FLOAT_EQ(scissored(0, 2), -0.5f);
    EXPECT_FLOAT_EQ(scissored(1, 2), 0);
}

// Gives each test a new camera on its own scene object, created after the platform has started.
class LightCamera : public ::testing::Test {
protected:
    void SetUp() override {
        support::StartDrivenPlatform();
        light = SceneObject::Create("light")->AddComponent<Camera>();
    }
    Ref<Camera> light;
};

TEST_F(LightCamera, FitsAroundTheBoxFromBehindIt) {
    // The rotation must be set before the fit, since it decides which extent of the box becomes
    // depth, width or height.
    light->transform()->setEulerAngles({0, 90, 0});
    const Bounds box({10, 2, 0}, {3, 1, 2});
    ShadowMath::SetLightCamera(box, light);
    // Facing +x, the box's depth is its x extent: the camera backs off by 3.
    EXPECT_THAT(light->transform()->position(), NearVector({7, 2, 0}, 1e-4f));
    EXPECT_TRUE(light->orthographic);
    EXPECT_EQ(light->nearClip, 0);
    // The depth is twice the x extent of 3. The size is half the height, 1, and the aspect is the
    // z extent over the y extent, 2 / 1.
    EXPECT_NEAR(light->farClip, 6, 1e-4);
    EXPECT_NEAR(light->orthographicSize, 1, 1e-5);
    EXPECT_NEAR(light->aspect(), 2, 1e-4);

    const Ref<Camera> copy = SceneObject::Create("copy")->AddComponent<Camera>();
    // Two settings that the fit did not set are changed, so the copy has to take them from the
    // source. The field of view is copied even though the camera is orthographic.
    light->fieldOfView = 33;
    light->clearMode = ClearMode::Depth;
    ShadowMath::CopySetting(light, copy);
    EXPECT_EQ(copy->clearMode, ClearMode::Depth);
    EXPECT_EQ(copy->fieldOfView, 33);
    EXPECT_TRUE(copy->orthographic);
    EXPECT_EQ(copy->farClip, light->farClip);
    EXPECT_EQ(copy->aspect(), light->aspect());
    EXPECT_EQ(copy->transform()->position(), light->transform()->position());
    EXPECT_EQ(copy->transform()->rotation(), light->transform()->rotation());
}

TEST_F(LightCamera, OffsetInstallsTheShiftedProjection) {
    light->fieldOfView = 50;
    light->setAspect(1.5f);
    Perspective_LH::Offset(light, {0.1f, 0.2f});
    Matrix4x4 expected;
    // The camera form must equal the matrix form exactly when that is fed the camera's own angle,
    // aspect and clip distances.
    Perspective_LH::Offset(50, 1.5f, light->nearClip, light->farClip, {0.1f, 0.2f}, expected);
    EXPECT_EQ(light->projectionMatrix(), expected);
}

}  // namespace
}  // namespace keln
