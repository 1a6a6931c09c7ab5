/*
 * Hands out waits from one static State, built on first use, and files those of seconds under the
 * exact float asked for.
 */
#include "framework/runtime/tasks/wait_cache.h"

#include <unordered_map>

namespace keln::WaitCache {
namespace {

struct State {
    State() { seconds.reserve(100); }

    Wait endOfFrame = Wait::EndOfFrame();
    Wait fixedStep = Wait::FixedStep();
    std::unordered_map<float, Wait> seconds;
    bool enabled = true;
};

State& GetState() {
    static State state;
    return state;
}

}  // namespace

const Wait& EndOfFrame() { return GetState().endOfFrame; }

const Wait& FixedStep() { return GetState().fixedStep; }

Wait Seconds(float seconds) {
    State& state = GetState();
    // Turning the cache off keeps what it holds: those waits serve again once it is back on.
    if (!state.enabled) return Wait::Seconds(seconds);
    // An equal key keeps its first wait; the argument is built either way.
    return state.seconds.try_emplace(seconds, Wait::Seconds(seconds)).first->second;
}

void Clear() { GetState().seconds.clear(); }

bool enabled() { return GetState().enabled; }

void setEnabled(bool enabled) { GetState().enabled = enabled; }

}  // namespace keln::WaitCache
