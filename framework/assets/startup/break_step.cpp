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
    /// The engine object behind `s_text` when a script set it: the text is shown only while that object lives.
    Ref<Component> s_textWidget;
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
void SetText(IValueField<std::string>* field) {
    state().s_text = field;
    state().s_textWidget = nullptr;
}

void SetText(Ref<Component> widget) {
    auto* const field = widget ? dynamic_cast<IValueField<std::string>*>(widget.get()) : nullptr;
    state().s_text = field;
    state().s_textWidget = field ? widget : nullptr;
}

void Lock(const void* holder) {
    if (StepByStep()) state().s_locked.insert(holder);
}

void Unlock(const void* holder) {
    if (StepByStep()) state().s_locked.erase(holder);
}

Routine Pause(std::string msg) {
    if (!StepByStep() || state().s_locked.empty()) co_return;
    Log::Info("Pause: " + msg);
    if (state().s_text && (state().s_textWidget.isNull() || state().s_textWidget)) state().s_text->SetValue(msg);
    state().nextStep = false;
    do {
        co_yield Wait::Frame();
    } while (!state().nextStep);
}

}  // namespace keln::BreakStep
