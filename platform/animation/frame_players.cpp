#include "platform/animation/frame_players.h"

#include <array>

#include "platform/scene/engine.h"

namespace platform::detail {

void AddAnimationStep(PlayerKind kind, Action step) {
    // One place for each kind, so that a kind used for the first time during the step changes no order.
    static std::array<Action, static_cast<size_t>(PlayerKind::Videos) + 1> steps = [] {
        Engine::Hook(Engine::FrameHook::Animation).AddListener([] {
            for (const Action& each : steps) {
                if (each) each();
            }
        });
        return decltype(steps)();
    }();
    steps[static_cast<size_t>(kind)] = std::move(step);
}

}  // namespace platform::detail
