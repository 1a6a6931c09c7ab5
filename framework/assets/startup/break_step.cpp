#include "framework/assets/startup/break_step.h"

#include <set>

#include "platform/core/log.h"

namespace keln::BreakStep {
namespace {
struct State {
    bool nextStep = true;
    EntryLogPolicy policy = static_cast<EntryLogPolicy>(0);
    std::set<const void*> s_locked;
    IValueField<std::string>* s_text = nullptr;
};
State& state() {
    static State s;
    return s;
}
bool StepByStep() {
    return (static_cast<int32_t>(state().policy) & static_cast<int32_t>(EntryLogPolicy::StepByStep)) != 0;
}
}  // namespace

bool& nextStep() { return state().nextStep; }
EntryLogPolicy& policy() { return state().policy; }
void SetText(IValueField<std::string>* field) { state().s_text = field; }

void Lock(const void* holder) {
    if (StepByStep()) state().s_locked.insert(holder);
}

void Unlock(const void* holder) {
    if (StepByStep()) state().s_locked.erase(holder);
}

Routine Pause(std::string msg) {
    if (!StepByStep() || state().s_locked.empty()) co_return;
    Log::Info("Pause: " + msg);
    if (state().s_text) state().s_text->SetValue(msg);
    state().nextStep = false;
    do {
        co_yield Wait::Frame();
    } while (!state().nextStep);
}

}  // namespace keln::BreakStep
