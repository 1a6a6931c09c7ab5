#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"

namespace platform {

/// The kinds that take a step in the frame's animation hook, in their order, whichever was used first.
enum class PlayerKind { Clips, Animators, Particles, Sounds, Videos };

namespace detail {
void AddAnimationStep(PlayerKind kind, Action step);
}

/// The enabled components of one kind that take a step in the frame's animation hook, in the order in which they were
/// enabled. Made once, function-local, for each kind. Main thread only.
template <class T>
class FramePlayers {
public:
    FramePlayers(PlayerKind kind, void (*step)(T&)) : step_(step) {
        detail::AddAnimationStep(kind, {this, &FramePlayers::StepAll});
    }
    FramePlayers(const FramePlayers&) = delete;

    void Add(Ref<T> player) {
        if (std::ranges::find(players_, player) == players_.end()) players_.push_back(player);
    }
    void Remove(Ref<T> player) { std::erase(players_, player); }

private:
    /// A player may enable, disable or destroy any of them as it steps. An exception is logged, and the others step.
    void StepAll() {
        // Kept between frames, so that a step allocates nothing.
        snapshot_ = players_;
        for (const Ref<T>& player : snapshot_) {
            if (player && std::ranges::find(players_, player) != players_.end()) {
                Log::Guard(player, [&] { step_(*player); });
            }
        }
    }

    void (*step_)(T&);
    std::vector<Ref<T>> players_;
    std::vector<Ref<T>> snapshot_;
};

}  // namespace platform
