/*
 * Renders bones with effect prefabs into a small offscreen window and checks single pixels to see
 * where the effects land. The fixture starts the platform, registers the component classes and
 * sets up a camera with a plain grey background; the test then places bones under a stretched
 * body, so that offset, scale and rotation have to pass through the parent's transform. Frame
 * advances the platform by one frame and returns the picture.
 */
#include <gmock/gmock.h>

#include "framework/entity/register_types.h"
#include "framework/entity/scene/fbx_bone.h"
#include "framework/entity/scene/fx_bullet_prefab.h"
#include "platform/desktop/desktop.h"
#include "platform/graphics/camera.h"
#include "platform/reflect/registration.h"
#include "platform/scene/scene.h"
#include "tests/platform/desktop/picture_checks.h"
#include "tests/support/driven_frames.h"
#include "tests/support/quad_mesh.h"

namespace keln {
namespace {

using namespace desktop_test;

class HandBone final : public FbxBone_Dll {};
class Flame final : public FxBulletPrefab_Dll {};

/// 80 by 80 pixels over 8 by 8 units: ten pixels a unit, the origin at pixel (40, 40), y up.
class BoneEffectPicture : public testing::Test {
protected:
    BoneEffectPicture() {
        support::StartDrivenPlatform();
        RegisterEntityTypes();
        // The guard keeps a second fixture in the same process from creating the module and its
        // classes again.
        if (!Module::Find("pictured")) {
            Module& module = Module::Create("pictured");
            RegisterClass<HandBone, FbxBone_Dll>(module, "pictured.HandBone");
            RegisterClass<Flame, FxBulletPrefab_Dll>(module, "pictured.Flame");
        }
        Scene::Load("stage");
        const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->orthographic = true;
        // A size of 4 is half the visible height: 8 units over 80 pixels.
        camera->orthographicSize = 4;
        camera->backgroundColor = kGrey;
        camera->transform()->setPosition({0, 0, -10});
    }

    /// An effect template: a square of one colour under an effect bundle.
    static Ref<SceneObject> Effect(const std::string& name, Color color) {
        const Ref<SceneObject> prefab = SceneObject::CreateTemplate(name);
        prefab->AddComponent<Flame>();
        const Ref<SceneObject> quad = SceneObject::Create("quad", prefab->transform());
        quad->AddComponent<MeshFilter>()->sharedMesh = support::QuadMesh();
        quad->AddComponent<MeshRenderer>()->setSharedMaterial(support::MaterialOf(BuiltInShaders::kUnlit, color));
        return prefab;
    }

    Bitmap Frame() {
        support::RunFrames(1);
        return desktop.Screenshot();
    }

    static constexpr Color kGrey{0.5f, 0.5f, 0.5f};
    // Initialised before the constructor's body runs, so the window exists when the platform is
    // started and the scene is loaded.
    Desktop desktop{{.width = 80, .height = 80, .offscreen = true}};
};

TEST_F(BoneEffectPicture, EffectsHangOnTheirBonesWhereTheyArePlaced) {
    const Ref<MeshRenderer> body = support::ShowQuad(support::MaterialOf(BuiltInShaders::kUnlit, kBlue), {});
    body->transform()->setLocalScale({1, 3, 1});
    const Ref<SceneObject> right = SceneObject::Create("Hand_R", body->transform());
    right->transform()->setPosition({2, 0, 0});
    const Ref<HandBone> hand = right->AddComponent<HandBone>();
    hand->setPrefab(Effect("fire", kRed));
    // The body's height of 3 turns 0.5 into 1.5 units up, which puts the centre at (2, 1.5), and
    // turns a scale of 2 by 1 into 2 by 3 units. That covers pixels 50 to 70 across and 40 to 70
    // up.
    hand->setPosition({0, 0.5f, 0});  // in the hand's space, which the body stretches
    hand->setScale({2, 1, 1});
    const Ref<SceneObject> left = SceneObject::Create("Hand_L", body->transform());
    left->transform()->setPosition({-2, -2, 0});
    const Ref<HandBone> other = left->AddComponent<HandBone>();
    other->setPrefab(Effect("ice", kGreen));
    // Turned first and then stretched by the body, the square reaches about 0.71 * 3 = 2.1 units
    // below its centre, past the bottom edge of the picture. Unturned it would stop 1.5 units
    // below, at pixel 5.
    other->setRotate({0, 0, 45});

    // The picture of this frame is dropped, so the checks look at one drawn after the new objects
    // have been through a whole frame.
    Frame();
    const Bitmap picture = Frame();
    OfferToLookAt(picture);
    // The red square: 2 by 3 units around (2, 1.5).
    EXPECT_THAT(picture.at(60, 55), LooksLike(kRed));
    // Just inside the lower left corner, while (60, 71) lies just above the top edge; together
    // they pin both size and position.
    EXPECT_THAT(picture.at(51, 41), LooksLike(kRed));
    EXPECT_THAT(picture.at(60, 71), LooksLike(kGrey));
    // The green one stands on a corner around (-2, -2): its corner reaches further down than a square's side would.
    EXPECT_THAT(picture.at(20, 20), LooksLike(kGreen));
    // Pixel 2 is below the 5 that an unturned square would reach, so it is green only if the
    // rotation was applied.
    EXPECT_THAT(picture.at(20, 2), LooksLike(kGreen));
    EXPECT_THAT(picture.at(7, 7), LooksLike(kGrey));
    EXPECT_THAT(picture.at(40, 40), LooksLike(kBlue));

    // A null prefab takes the running effect away. The body covers only pixels 35 to 45 across, so
    // the background shows at (60, 55).
    hand->setPrefab(nullptr);
    Frame();
    EXPECT_THAT(Frame().at(60, 55), LooksLike(kGrey));
}

}  // namespace
}  // namespace keln
