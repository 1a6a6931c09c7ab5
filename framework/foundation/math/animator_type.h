#pragma once

#include <array>
#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/core/routine.h"

// The animator parameters that the framework names, by id, and routines over clip animation and animator
// transitions. Main thread only.

// clang-format off
#define KELN_ANIMATOR_PARAMETERS(X)                                                                               \
    X(IsRunning, "isRunning") X(IsVertigo, "isVertigo") X(IsDead, "isDead") X(HasHorse, "hasHorse")               \
    X(Block, "block") X(SpeedMode, "speedMode") X(RandomMode, "randomMode") X(SetMode, "setMode")                 \
    X(AwayMode, "awayMode") X(PhaseMode, "phaseMode") X(DirMode, "dirMode") X(AttackMode, "attackMode")           \
    X(AnimSpeed, "animSpeed") X(TriggerHit, "Hit") X(TriggerJump, "Jump") X(TriggerPunch, "Punch")                \
    X(TriggerBackfree, "Backfree") X(ShieldBroken, "ShieldBroken") X(HitBack, "Hitback")                          \
    X(WeaponMode, "weaponMode") X(MountMode, "mountMode") X(GroundMode, "groundMode")
// clang-format on

namespace keln {
namespace AnimatorType {

/// Each parameter's id: the CRC-32 of its name's UTF-8 bytes, as a signed number.
struct Ids {
#define KELN_ID_FIELD(field, ...) int32_t field = 0;
    KELN_ANIMATOR_PARAMETERS(KELN_ID_FIELD)
#undef KELN_ID_FIELD
    /// The string hash of "hit_ground_event", the key of the hit-ground animation event.
    int32_t HIT_GROUD_EVENT = 0;
    /// The parameters that are pushed to the animator even when their value seems unchanged: `Block`, `IsDead`.
    std::array<int32_t, 2> force_update_types{};
};

/// Builds the table unless it is built; `ids` does the same.
void init();
const Ids& ids();

/// The id of any parameter name.
int32_t GetHash(std::string_view key);
/// Ids are not mapped back: always "<runtime_unknown>".
std::string GetName(int32_t code);
bool IsMandatory(int32_t hash);

}  // namespace AnimatorType

/// Operations and routines over the engine's animation components. Each routine yields plain frames, ends at its
/// next step once its component is gone, and runs once.
namespace AnimationExtentsions {

/// Removes the clip of each state. Nothing for a missing component.
void Clear(Ref<Animation> a);
/// The normalised time of every playing state.
void SetNotmalizeTime(Ref<Animation> a, float v);
/// Ends once the animator is not in a transition on `layer`, a frame after it starts at the soonest.
Routine WaitTransitionDone(Ref<Animator> a, int32_t layer);
/// Plays every state once, in order, and ends when all have played.
Routine PlayProcess(Ref<Animation> a, PlayMode mode);
/// Makes `clip` the only clip, plays it once and ends when it stops.
Routine PlayProcess(Ref<Animation> a, Ref<AnimationClip> clip, PlayMode mode);

}  // namespace AnimationExtentsions
}  // namespace keln
