/*
 * Runs its chains through each frame: `OnUpdate` or `OnFixedStep`, by update mode, puts the bones
 * back to rest, and `OnLateUpdate` simulates from the pose they have by then.
 */
#include "framework/entity/scene/flex_skeleton.h"

#include "platform/device/frame_time.h"

namespace keln {

void FlexSkeleton_Dll::OnStart() {
    if (_inited) return;
    _inited = true;
    for (FlexBone& chain : boneList) {
        chain.skeleton = this;
        chain.SetupParticles();
    }
}

void FlexSkeleton_Dll::OnEnable() {
    for (FlexBone& chain : boneList) {
        chain.skeleton = this;
        // Does nothing for a chain whose particles `OnStart` has not built yet. Later it drops the
        // movement missed while disabled.
        chain.ResetParticles();
    }
}

void FlexSkeleton_Dll::OnUpdate() {
    for (FlexBone& chain : boneList) {
        // `enabled` is not asked, so a chain that is switched off returns to its built pose. A
        // paused one is left as it is.
        if (chain.updateMode != FlexBone::UpdateMode::AnimatePhysics && !chain.pausedByDistance()) chain.RestoreBones();
    }
}

void FlexSkeleton_Dll::OnFixedStep() {
    for (FlexBone& chain : boneList) {
        if (chain.updateMode == FlexBone::UpdateMode::AnimatePhysics && !chain.pausedByDistance()) {
            chain.RestoreBones();
        }
    }
}

void FlexSkeleton_Dll::OnLateUpdate() {
    for (FlexBone& chain : boneList) {
        if (!chain.enabled) continue;
        // Must come before the pause test, or a paused chain would never find out that it is near
        // again.
        if (chain.distantDisable) chain.CheckDistance();
        if (chain.pausedByDistance()) continue;
        chain.Simulate(chain.updateMode == FlexBone::UpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                              : Time::deltaTime());
    }
}

void FlexSkeleton_Dll::OnDisable() {
    for (FlexBone& chain : boneList) chain.RestoreBones();
}

}  // namespace keln
