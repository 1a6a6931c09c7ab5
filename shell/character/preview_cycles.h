#pragma once

#include <string>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/math/vector.h"
#include "shell/character/native_animation_player.h"

namespace shell {

/// Steps a model on the same object through "Stand", "Run" and "Attack", each for its own time, for previews. Main
/// thread only.
class GVNativeAnimationCycle final : public Behaviour {
public:
    bool autoCycle = true;
    float standSeconds = 3;
    float runSeconds = 2;
    float attackSeconds = 2;
    std::string activeAction = "Stand";
    Ref<GVNativeAnimationPlayer> player;
    int32_t currentState = -1;
    /// Engine time.
    float stateEndsAt = 0;

private:
    void OnEnable() override;
    void OnUpdate() override;
};

/// The same cycle over the engine's animator, whose states bear those names, on layer 0. Main thread only.
class RXPrototypeAnimatorCycle final : public Behaviour {
public:
    bool autoCycle = true;
    float standSeconds = 3;
    float runSeconds = 2;
    float attackSeconds = 2;
    Ref<Animator> animator;
    int32_t currentState = -1;
    float stateEndsAt = 0;

private:
    void OnEnable() override;
    void OnUpdate() override;
};

/// Starts the clip animation placed in a scene: looping, at a set speed or at one drawn for each state. Main thread
/// only.
class sceneBuildAnimController final : public Behaviour {
public:
    /// With none, the one on the same object.
    Ref<Animation> anim;
    bool isLoop = true;
    float speed = 1;
    bool isRandomSpeed = false;
    /// Both ends included; (0, 0) draws nothing.
    Vector2 RandomRange;

private:
    void OnStart() override;
};

}  // namespace shell
