#pragma once

#include "platform/scene/engine.h"

namespace platform::scene_test {

/// Listens to one of the engine's hooks for as long as it lives, so that a test leaves the hook as it found it.
class HookListener {
public:
    template <class Hook>
    HookListener(Hook hook, Action listener) : event_(Engine::Hook(hook)), listener_(std::move(listener)) {
        event_.AddListener(listener_);
    }
    ~HookListener() { event_.RemoveListener(listener_); }
    HookListener(const HookListener&) = delete;
    HookListener& operator=(const HookListener&) = delete;

private:
    Event<>& event_;
    Action listener_;
};

}  // namespace platform::scene_test
