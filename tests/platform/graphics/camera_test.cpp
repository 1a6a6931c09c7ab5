/*
 * Checks a camera's conversions between world and screen, its frustum and the choice of the main
 * camera. The tests share a turned camera with a simple view, so the expected numbers can be
 * worked out by hand.
 */
#include "platform/graphics/camera.h"

#include "platform/graphics/screen.h"
#include "tests/platform/graphics/kept_screen.h"
#include "tests/support/near_vector.h"

namespace platform {
namespace {

using support::NearVector;

/// At (10, 2, 0) and looking along +x, so that its right is -z; on a screen of 200 by 100.
Ref<Camera> TurnedCamera() {
    Screen::SetSize(200, 100);
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->transform()->setPosition({10, 2, 0});
    camera->transform()->setEulerAngles({0, 90, 0});
    // The scale must not change what is seen; the expected numbers leave it out.
    camera->transform()->setLocalScale({3, 3, 3});
    camera->fieldOfView = 90;
    return camera;
}

TEST(Camera, ConvertsBetweenWorldAndScreenInEveryProjection) {
    const graphics_test::KeptScreen screen;
    const Ref<Camera> camera = TurnedCamera();
    const Vector3 point(14, 4, -4);
    const auto expectSeenAt = [&](Vector3 screenPoint) {
        EXPECT_THAT(camera->WorldToScreenPoint(point), NearVector(screenPoint, 1e-3f));
        EXPECT_THAT(camera->ScreenToWorldPoint(screenPoint), NearVector(point, 1e-4f));
        const Ray ray = camera->ScreenPointToRay(screenPoint.xy());
        EXPECT_NEAR(ray.origin.x, 10 + camera->nearClip, 1e-4f);
        EXPECT_THAT(ray.PointAt(Distance(ray.origin, point)), NearVector(point, 1e-4f));
    };
    // The point is 4 ahead, 4 to the right and 2 up. At that depth the view reaches 4 up and 8
    // sideways, so x = 100 + 100 * 4 / 8 and y = 50 + 50 * 2 / 4.
    expectSeenAt({150, 75, 4});
    EXPECT_LT(camera->WorldToViewportPoint({5, 2, 0}).z, 0);

    Matrix4x4 offCentre = camera->projectionMatrix();
    // Shifts the picture by half of its half-width, 50 pixels, so x goes from 150 to 100.
    offCentre(0, 2) = 0.5f;
    camera->setProjectionMatrix(offCentre);
    expectSeenAt({100, 75, 4});

    camera->ResetProjectionMatrix();
    camera->orthographic = true;
    // The view now reaches 5 up and 10 sideways at any depth: x = 100 + 100 * 4 / 10.
    expectSeenAt({140, 70, 4});
    camera->setAspect(1);
    expectSeenAt({180, 70, 4});
    camera->targetTexture = Create<RenderTexture>(10, 10);
    expectSeenAt({9, 7, 4});
}

TEST(Camera, FrustumHoldsWhatItSees) {
    const graphics_test::KeptScreen screen;
    const std::array<Plane, 6> planes = TurnedCamera()->frustumPlanes();
    const auto sees = [&](Vector3 point) { return ReachesInside(planes, Bounds(point, Vector3::kZero)); };
    // At depth 4 the view spans y from -2 to 6 and z from -8 to 8. The points below lie just
    // beyond the top, a side, the near plane and the far plane.
    EXPECT_TRUE(sees({14, 5.9f, -7.9f}));
    for (const Vector3 outside :
         {Vector3(14, 6.1f, 0), Vector3(14, 2, 8.1f), Vector3(10.2f, 2, 0), Vector3(1020, 2, 0)}) {
        EXPECT_FALSE(sees(outside)) << ToString(outside);
    }
}

TEST(Camera, MainIsTheEnabledOneThatIsMarked) {
    const graphics_test::KeptScreen screen;
    TurnedCamera();
    EXPECT_FALSE(Camera::Main());
    const Ref<Camera> marked = TurnedCamera();
    marked->isMain = true;
    EXPECT_EQ(Camera::Main(), marked);
    DestroyImmediate(marked->sceneObject());
    EXPECT_FALSE(Camera::Main());
}

}  // namespace
}  // namespace platform
