/*
 * Builds the table of animator parameter ids once and drives clip animation from routines that
 * wait frame by frame. `init` and `ids` reach the same table, and `IsMandatory` searches the short
 * list stored in it. The routines hold their component by `Ref` and test it again after each
 * yield, because it can go away while they are suspended. `Clear` is also a step of the
 * single-clip `PlayProcess`.
 */
#include "framework/foundation/math/animator_type.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/foundation/bindings/nav_dll.h"
#include "framework/foundation/math/guid.h"

namespace keln {
namespace AnimatorType {
namespace {

Ids Build() {
    Ids made;
// Expands once per entry of the parameter list that also declares the fields of `Ids`, so a
// parameter added there gets both its field and its hash.
#define KELN_LOOK_UP(field, name) made.field = NavDll::AnimHash(name);
    KELN_ANIMATOR_PARAMETERS(KELN_LOOK_UP)
#undef KELN_LOOK_UP
    made.HIT_GROUD_EVENT = GUID::GetHashCode("hit_ground_event");
    // Copies the two values, so it has to come after the look-ups above; earlier it would hold
    // zeros.
    made.force_update_types = {made.Block, made.IsDead};
    return made;
}

}  // namespace

void init() { ids(); }

const Ids& ids() {
    // A function-local static: the first call builds the table, and calls racing with it wait
    // until it is complete.
    static const Ids built = Build();
    return built;
}

int32_t GetHash(std::string_view key) { return NavDll::AnimHash(key); }
std::string GetName(int32_t) { return "<runtime_unknown>"; }

bool IsMandatory(int32_t hash) {
    const std::array<int32_t, 2>& mandatory = ids().force_update_types;
    return std::find(mandatory.begin(), mandatory.end(), hash) != mandatory.end();
}

}  // namespace AnimatorType

namespace AnimationExtentsions {
namespace {

/// Reached at 0.1, a state counts as started; past 0.995 it has played.
constexpr float kStarted = 0.1f;
constexpr double kPlayed = 0.995;

std::vector<std::weak_ptr<AnimationState>> Snapshot(const Animation& a) {
    return {a.states().begin(), a.states().end()};
}

}  // namespace

void Clear(Ref<Animation> a) {
    if (!a) return;
    // Removing changes the list of states, so it goes by a copy.
    const std::vector<std::shared_ptr<AnimationState>> states = a->states();
    for (const std::shared_ptr<AnimationState>& state : states) {
        if (state->clip) {
            a->RemoveClip(state->clip);
        } else {
            a->RemoveClip(state->name);
        }
    }
}

void SetNotmalizeTime(Ref<Animation> a, float v) {
    if (!a) return;
    for (const std::shared_ptr<AnimationState>& state : a->states()) {
        if (state && state->enabled) state->setNormalizedTime(v);
    }
}

Routine WaitTransitionDone(Ref<Animator> a, int32_t layer) {
    if (!a) co_return;
    // Comes before the first test, so even an animator with no transition costs one frame.
    co_yield Wait::Frame();
    while (a && a->IsInTransition(layer)) co_yield Wait::Frame();
}

Routine PlayProcess(Ref<Animation> a, PlayMode mode) {
    if (!a) co_return;
    const auto markLegacy = [&a] {
        if (a->clip) a->clip->legacy = true;
    };
    markLegacy();
    a->setWrapMode(AnimationWrapMode::Once);
    a->Stop();
    for (const std::shared_ptr<AnimationState>& state : a->states()) {
        markLegacy();
        state->time = 0;
        state->setNormalizedTime(0);
    }
    a->Play(mode);
    a->Sample();

    // Weak references, so that waiting keeps no state alive: one that is removed meanwhile fails
    // to lock and is passed over.
    const std::vector<std::weak_ptr<AnimationState>> states = Snapshot(*a);
    for (const std::weak_ptr<AnimationState>& held : states) {
        bool played = false;
        while (true) {
            const std::shared_ptr<AnimationState> state = held.lock();
            if (!state) break;
            const float t = state->normalizedTime();
            // Remembers that the state got going. Times of 0, 0.4, 0.05 end the wait at 0.05,
            // while a state still at 0 is waited for.
            if (t >= kStarted) played = true;
            if (static_cast<double>(t) >= kPlayed) break;
            // Below the start after having passed it: the state wrapped or was reset.
            if (t < kStarted && played) break;
            co_yield Wait::Frame();
            if (!a) co_return;
        }
        if (!a) co_return;
    }
    // The waits can stop short of the end or after a wrap, so every state is put at its end and
    // sampled to show the final pose.
    for (const std::shared_ptr<AnimationState>& state : a->states()) state->setNormalizedTime(1);
    a->Sample();
}

Routine PlayProcess(Ref<Animation> a, Ref<AnimationClip> clip, PlayMode mode) {
    if (!a) co_return;
    clip->legacy = true;
    a->Stop();
    // Goes before `AddClip`; the other way round it would remove the new clip too.
    Clear(a);
    a->AddClip(clip, clip->name());
    a->clip = clip;
    a->setWrapMode(AnimationWrapMode::Once);
    a->Rewind();
    a->Play(mode);
    a->Sample();
    while (a && a->isPlaying()) co_yield Wait::Frame();
}

}  // namespace AnimationExtentsions
}  // namespace keln
