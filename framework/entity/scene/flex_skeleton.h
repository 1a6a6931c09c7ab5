#pragma once

#include <vector>

#include "framework/entity/scene/flex_bone.h"
#include "framework/entity/scene/flex_collide.h"
#include "framework/foundation/vocabulary.h"

namespace keln {

/// Drives the spring-bone chains of a character from the engine's hooks: builds them when it starts, resets them when
/// enabled, puts their bones back to the rest pose before the animation of each frame (or physics step), and simulates
/// them late in the frame. The chains share its colliders and its excluded bones. Main thread only.
class FlexSkeleton_Dll : public Behaviour {
public:
    std::vector<Ref<FlexCollideCore>> colliders;
    /// These bones and all below them belong to no chain.
    std::vector<Ref<Transform>> exclusions;
    std::vector<FlexBone> boneList;
    bool _inited = false;

protected:
    FlexSkeleton_Dll() = default;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpdate() override;
    void OnFixedStep() override;
    void OnLateUpdate() override;
};

}  // namespace keln
