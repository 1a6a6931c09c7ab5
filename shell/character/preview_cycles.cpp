/*
 * Drives preview animation in two ways. The two cycles share NextAction, which moves to the next
 * action once engine time reaches stateEndsAt, and the scene controller sets the wrap mode and
 * speed of its animation states at start. Enabling a cycle sets its state to -1, so the next step
 * lands on "Stand".
 */
#include "shell/character/preview_cycles.h"

#include "platform/core/log.h"
#include "platform/device/frame_time.h"
#include "platform/math/random.h"

namespace shell {
namespace {

constexpr const char* kActions[] = {"Stand", "Run", "Attack"};

/// Whether the next state is due; if so, moves `state` on and gives how long the new one lasts.
template <class Cycle>
const char* NextAction(Cycle& cycle) {
    if (Time::time() < cycle.stateEndsAt) return nullptr;
    // Keeps the index within 0 to 2 even for a negative state: -1 gives 0, 2 gives 0 and -5 gives
    // 2.
    cycle.currentState = ((cycle.currentState + 1) % 3 + 3) % 3;
    const float lengths[] = {cycle.standSeconds, cycle.runSeconds, cycle.attackSeconds};
    cycle.stateEndsAt = static_cast<float>(Time::time()) + lengths[cycle.currentState];
    return kActions[cycle.currentState];
}

}  // namespace

void GVNativeAnimationCycle::OnEnable() {
    player = sceneObject()->GetComponent<GVNativeAnimationPlayer>();
    currentState = -1;
    stateEndsAt = 0;
}

void GVNativeAnimationCycle::OnUpdate() {
    if (!autoCycle || !player) return;
    const char* action = NextAction(*this);
    if (!action) return;
    activeAction = action;
    player->Play(activeAction);
    Log::Info(std::string("GV preview action: ") + action);
}

void RXPrototypeAnimatorCycle::OnEnable() {
    animator = sceneObject()->GetComponent<Animator>();
    // stateEndsAt is kept, so after enabling again the next action waits for the earlier end time.
    currentState = -1;
}

void RXPrototypeAnimatorCycle::OnUpdate() {
    if (!autoCycle || !animator) return;
    if (const char* action = NextAction(*this)) animator->Play(action, 0, 0.0f);
}

void sceneBuildAnimController::OnStart() {
    const Ref<Animation> animation = anim ? anim : sceneObject()->GetComponent<Animation>();
    if (!animation) return;
    const bool drawn = isRandomSpeed && !(RandomRange.x == 0 && RandomRange.y == 0);
    for (const std::shared_ptr<AnimationState>& state : animation->states()) {
        if (isLoop) state->wrapMode = AnimationWrapMode::Loop;
        // Overwrites the field, which ends up holding the last state's draw.
        if (drawn) speed = SharedRandom::Between(RandomRange.x, RandomRange.y);
        state->speed = speed;
    }
}

}  // namespace shell
