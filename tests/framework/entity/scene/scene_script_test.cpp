/*
 * Checks that Lua code can reach the components, enums, utilities and bone chains through the host
 * table. The C++ side makes three live components and hands them over as globals; one chunk then
 * reads, writes and calls them, with its own asserts as the checks.
 */
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/framework/entity/scene/scene_fixture.h"
#include "tests/support/script_check.h"

namespace keln {
namespace {

using SceneScripts = SceneTest;

TEST_F(SceneScripts, ScriptsReachTheComponentsTheUtilitiesAndTheChains) {
    const std::shared_ptr<LuaState> state = LuaState::Create();
    const Ref<Bone> bone = SceneObject::Create("Hand_R")->AddComponent<Bone>();
    const Ref<Skeleton> skeleton = SceneObject::Create("hair")->AddComponent<Skeleton>();
    const Ref<SphereCollider> ball = SceneObject::Create("ball")->AddComponent<SphereCollider>();
    state->globals().Set("bone", bone);
    state->globals().Set("skeleton", skeleton);
    state->globals().Set("ball", ball);
    // Values must survive the trip both ways: the chain put into boneList is read back at index 1
    // with its rate of 30. The ball sits at the origin, so a point 0.25 above its centre is pushed
    // out to 0.5. PlayAuxAnimator gets a name that matches no animator and must return without an
    // error.
    support::RunChunk(*state, R"(
        local scene = host.keln.scene
        assert(bone.nameHash == host.keln.GUID.GetHashCode("Hand_R"))
        bone.position = host.platform.Vector3(0, 2, 0)
        assert(bone.position.y == 2)
        bone:Invalidate(host.keln.InvalidateType.Size)
        assert(bone:IsInvalidate(host.keln.InvalidateType.Size))
        assert(bone.container.name == "__HAND_R_PREFAB_CONTAINER__")
        scene.LightmapBake_Dll.UpdateLightmapSetting()
        assert(scene.LightmapBake_Dll.delay ~= nil)
        assert(scene.enumerators.Axis.Z == 2 and scene.enumerators.CameraType.UI_SPACE == 2)
        host.keln.utils.animation.AnimatorUtils.PlayAuxAnimator(bone.sceneObject, "nothing", "run")

        local chain = scene.dnbone.FlexBone()
        chain.updateRate = 30
        assert(chain.damping > 0.09 and chain.distanceToObject == 20)
        skeleton.boneList = { chain }
        assert(#skeleton.boneList == 1 and skeleton.boneList[1].updateRate == 30)
        local moved = ball:Collide(host.platform.Vector3(0, 0.25, 0), 0)
        assert(math.abs(moved.y - 0.5) < 1e-5)
        assert(scene.dnbone.FlexCollideCore.Bound.Inside == 1)
        assert(host.keln.behavior.BehaviorTree_Root ~= nil and host.keln.behavior.BehaviorDeco_Wait ~= nil)
    )");
}

}  // namespace
}  // namespace keln
