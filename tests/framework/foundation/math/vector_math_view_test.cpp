#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/foundation/math/audio_source_extentions.h"
#include "framework/foundation/math/vector_math.h"
#include "platform/canvas/canvas.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/screen.h"
#include "platform/media/audio_source.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
#include "tests/support/near_vector.h"

namespace keln {
namespace {

namespace VM = VectorMath;

class ViewSpace : public ::testing::Test {
protected:
    void SetUp() override {
        support::StartDrivenPlatform();
        Screen::SetSize(1280, 720);
        camera = SceneObject::Create("camera")->AddComponent<Camera>();
    }

    /// A 100 by 100 rectangle at the middle of a canvas that `canvasCamera` draws.
    Ref<RectTransform> RectOnCanvas(Ref<Camera> canvasCamera) {
        const Ref<Canvas> canvas = SceneObject::Create("canvas")->AddComponent<Canvas>();
        canvas->setRenderMode(RenderMode::Camera);
        canvas->setWorldCamera(canvasCamera);
        return RectTransform::Create("rect", canvas->transform());
    }

    Ref<Camera> camera;
};

TEST_F(ViewSpace, PointIsSeenBetweenTheClipPlanesAndInsideTheView) {
    camera->nearClip = 1;
    camera->farClip = 50;
    EXPECT_TRUE(VM::InCamera(camera, Vector3(0, 0, 10)));
    EXPECT_TRUE(VM::InCamera(camera, Vector3(0, 0, 50)));
    EXPECT_FALSE(VM::InCamera(camera, Vector3(0, 0, 51)));
    EXPECT_FALSE(VM::InCamera(camera, Vector3(0, 0, 0.5f)));
    EXPECT_FALSE(VM::InCamera(camera, Vector3(0, 0, -10)));
    EXPECT_FALSE(VM::InCamera(camera, Vector3(100, 0, 10)));
}

TEST_F(ViewSpace, BoxIsSeenUnlessWhollyOutsideTheView) {
    EXPECT_TRUE(VM::InCamera(camera, Bounds({0, 0, 10}, {1, 1, 1})));
    EXPECT_EQ(VM::test_planes(), camera->frustumPlanes());
    EXPECT_FALSE(VM::InCamera(camera, Bounds({0, 0, -10}, {1, 1, 1})));
    // Only its far corner reaches into the view.
    EXPECT_TRUE(VM::InCamera(camera, Bounds({0, 0, -10}, {1, 1, 10.5f})));

    camera->orthographic = true;
    camera->orthographicSize = 5;
    EXPECT_TRUE(VM::InCamera(camera, Bounds({0, 0, 10}, {1, 1, 1})));
    EXPECT_TRUE(VM::InCamera(camera, Bounds({9, 0, 10}, {1, 1, 1})));
    EXPECT_FALSE(VM::InCamera(camera, Bounds({20, 0, 10}, {1, 1, 1})));
    EXPECT_FALSE(VM::InCamera(camera, Bounds({0, 0, 2000}, {1, 1, 1})));
}

TEST_F(ViewSpace, WithoutCamerasTheScreenIsSharedOutOverTheRectangle) {
    const Ref<RectTransform> rect = RectTransform::Create("rect");
    EXPECT_EQ(VM::ScreenToUI({1280, 720}, rect, {}), Vector2(50, 50));
    EXPECT_EQ(VM::ScreenToUI({320, 360}, rect, {}), Vector2(-25, 0));

    Vector2 anchor(7, 7);
    EXPECT_FALSE(VM::TryWorldToUI({0, 0, 10}, {}, rect, anchor));
    EXPECT_EQ(anchor, Vector2(1, 1));
    EXPECT_FALSE(VM::TryToScreenAnchor({0, 0}, {}, camera, anchor));
    EXPECT_EQ(anchor, Vector2(0, 0));
    anchor = {7, 7};
    // No camera and no canvas above to lend one.
    EXPECT_FALSE(VM::TryToScreenAnchor({0, 0}, rect, {}, anchor));
    EXPECT_EQ(anchor, Vector2(0, 0));

    // The world point in front of the camera lands mid-screen, which is the rectangle's middle.
    EXPECT_TRUE(VM::TryWorldToUI({0, 0, 10}, camera, rect, anchor));
    EXPECT_THAT(Vector3(anchor), support::NearVector({0, 0, 0}, 1e-3f));
}

TEST_F(ViewSpace, ThroughTheCanvasCameraAScreenPointLandsInTheRectangle) {
    const Ref<Camera> uiCamera = SceneObject::Create("ui camera")->AddComponent<Camera>();
    const Ref<RectTransform> rect = RectOnCanvas(uiCamera);
    support::RunFrames(1);
    const Vector2 centre = uiCamera->WorldToScreenPoint(rect->position()).xy();

    Vector2 anchor;
    EXPECT_TRUE(VM::TryToScreenAnchor(centre, rect, {}, anchor));
    EXPECT_THAT(Vector3(anchor), support::NearVector({0, 0, 0}, 1e-2f));
    EXPECT_THAT(Vector3(VM::ScreenToUI(centre, rect, uiCamera)), support::NearVector({0, 0, 0}, 1e-2f));

    // A world point that the world camera sees mid-screen is mid-screen for the UI camera too.
    EXPECT_TRUE(VM::TryWorldToUI({0, 0, 10}, camera, rect, uiCamera, anchor));
    EXPECT_THAT(Vector3(anchor), support::NearVector({0, 0, 0}, 1e-2f));

    const Ref<RectTransform> other = RectTransform::Create("other", rect->parent());
    other->setAnchoredPosition({30, -20});
    support::RunFrames(1);
    EXPECT_THAT(Vector3(VM::GetPositionInTargetSpace(rect, other)), support::NearVector({-30, 20, 0}, 1e-2f));
}

TEST_F(ViewSpace, AudioSettingsCopyAcrossButNotTheClip) {
    const Ref<AudioSource> from = SceneObject::Create("from")->AddComponent<AudioSource>();
    const Ref<AudioSource> to = SceneObject::Create("to")->AddComponent<AudioSource>();
    from->loop = from->mute = true;
    from->minDistance = 3;
    from->maxDistance = 40;
    from->panStereo = -0.5f;
    from->pitch = 1.5f;
    from->priority = 7;
    from->spatialBlend = 0.25f;
    from->volume = 0.75f;
    from->playOnAwake = false;
    from->ignoreListenerVolume = true;
    from->rolloffMode = platform::AudioRolloffMode::Custom;
    from->customRolloffCurve = platform::Curve::Linear(0, 1, 1, 0.5f);
    AudioSourceExtentions::CopyTo(from, to);
    EXPECT_TRUE(to->ignoreListenerVolume);
    EXPECT_EQ(to->rolloffMode, platform::AudioRolloffMode::Custom);
    EXPECT_EQ(to->customRolloffCurve.Evaluate(1), 0.5f);
    EXPECT_TRUE(to->loop && to->mute);
    EXPECT_EQ(to->minDistance, 3);
    EXPECT_EQ(to->maxDistance, 40);
    EXPECT_EQ(to->panStereo, -0.5f);
    EXPECT_EQ(to->pitch, 1.5f);
    EXPECT_EQ(to->priority, 7);
    EXPECT_EQ(to->spatialBlend, 0.25f);
    EXPECT_EQ(to->volume, 0.75f);
    EXPECT_TRUE(to->playOnAwake);
    EXPECT_NE(support::ErrorOf([&] { AudioSourceExtentions::CopyTo(from, {}); }), "no error");
}

}  // namespace
}  // namespace keln
