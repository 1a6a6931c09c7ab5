/*
 * Gives the scene tests concrete components over the abstract-style bases and a fixture that
 * starts from a fresh scene. Setup starts the driven platform, registers the types, loads a scene
 * and runs one frame; teardown destroys the scenes and empties the pools. Between the two, Frame()
 * is how a test moves time, and log holds what was reported meanwhile.
 */
#pragma once

#include <gmock/gmock.h>

#include "framework/entity/register_types.h"
#include "framework/entity/scene/fbx_bone.h"
#include "framework/entity/scene/flex_skeleton.h"
#include "framework/entity/scene/fx_audio.h"
#include "framework/entity/scene/fx_bullet_prefab.h"
#include "framework/entity/scene/lightmap_bake.h"
#include "framework/entity/scene/particle_scalar.h"
#include "framework/entity/scene/simple_ticker.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/scene_object_pool.h"
#include "platform/core/error.h"
#include "platform/reflect/registration.h"
#include "platform/scene/scene.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace keln {

// The concrete components, as the code that places them declares them.
class Lightmap final : public LightmapBake_Dll {};
class LateTicker final : public SimpleTicker_Dll {};
// Counts draws and can fail on demand. The using line makes the base's query callable from tests.
class Bone final : public FbxBone_Dll {
public:
    using FbxBone_Dll::IsInvalidate;
    int draws = 0;
    bool fails = false;

protected:
    void Draw() override {
        ++draws;
        FbxBone_Dll::Draw();
        if (fails) {
            // Flags the bone from within its own draw, just before throwing, so a test can see
            // that a failed draw also clears what was added during it.
            Invalidate(InvalidateType::Data);
            throw Error("the effect is broken");
        }
    }
};
class Effect final : public FxBulletPrefab_Dll {};
class DelayedSound final : public FxAudio_Dll {};
class Scalar final : public ParticleScalar_Dll {};
class Skeleton final : public FlexSkeleton_Dll {};
class SphereCollider final : public FlexCollideBone_Dll {};
class PlaneCollider final : public FlexCollidePlane_Dll {};

class SceneTest : public testing::Test {
protected:
    SceneTest() {
        support::StartDrivenPlatform();
        RegisterEntityTypes();
        // The fixture is built anew for each test while modules last for the whole process, so the
        // classes are registered once.
        if (!Module::Find("placed")) {
            Module& module = Module::Create("placed");
            RegisterClass<Lightmap, LightmapBake_Dll>(module, "placed.Lightmap");
            RegisterClass<LateTicker, SimpleTicker_Dll>(module, "placed.LateTicker");
            RegisterClass<Bone, FbxBone_Dll>(module, "placed.Bone");
            RegisterClass<Effect, FxBulletPrefab_Dll>(module, "placed.Effect");
            RegisterClass<DelayedSound, FxAudio_Dll>(module, "placed.DelayedSound");
            RegisterClass<Scalar, ParticleScalar_Dll>(module, "placed.Scalar");
            RegisterClass<Skeleton, FlexSkeleton_Dll>(module, "placed.Skeleton");
            RegisterClass<SphereCollider, FlexCollideBone_Dll>(module, "placed.SphereCollider");
            RegisterClass<PlaneCollider, FlexCollidePlane_Dll>(module, "placed.PlaneCollider");
        }
        Scene::Load("yard");
        // Runs before the test body, so frames counted by a test start after the scene's first
        // one.
        Frame();
    }
    ~SceneTest() override {
        // The scene's objects go with it; the pools, kept by template name for the process, go too, since the next
        // test's templates share their names.
        for (const Ref<Scene>& scene : Scene::Loaded()) DestroyImmediate(scene);
        SceneObjectPool::ClearPool(LifeMode::LongLife);
        SceneObjectPool::ClearPool(LifeMode::SceneLife);
    }

    /// A frame, with the framework's log lines printed.
    static void Frame(double seconds = 1.0 / 64) {
        support::RunFrames(1, seconds);
        GlobalLogger::Release();
    }

    // As a member it is built before the constructor's body and destroyed after the destructor's,
    // so it is present during scene loading and teardown as well.
    support::LogCapture log;
};

}  // namespace keln
