#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/ref.h"
#include "platform/scene/engine.h"

namespace platform {

/// The enabled components of one kind that take a step in the frame's animation hook, in the order in which they were
/// enabled. Made once, function-local, for each kind. Main thread only.
template <class T>
class FramePlayers {
public:
    explicit FramePlayers(void (*step)(T&)) : step_(step) {
        Engine::Hook(Engine::FrameHook::Animation).AddListener({this, &FramePlayers::StepAll});
    }
    FramePlayers(const FramePlayers&) = delete;

    void Add(Ref<T> player) {
        if (std::ranges::find(players_, player) == players_.end()) players_.push_back(player);
    }
    void Remove(Ref<T> player) { std::erase(players_, player); }

private:
    /// A player may enable, disable or destroy any of them as it steps.
    void StepAll() {
        // Kept between frames, so that a step allocates nothing.
        snapshot_ = players_;
        for (const Ref<T>& player : snapshot_) {
            if (player && std::ranges::find(players_, player) != players_.end()) step_(*player);
        }
    }

    void (*step_)(T&);
    std::vector<Ref<T>> players_;
    std::vector<Ref<T>> snapshot_;
};

}  // namespace platform
