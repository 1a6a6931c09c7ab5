#pragma once

#include <string>

#include "framework/foundation/value_field.h"
#include "framework/foundation/vocabulary.h"
#include "platform/core/routine.h"
#include "platform/scene/component.h"

namespace keln {

enum class EntryLogPolicy : int32_t {
    OutputLog = 1,
    OutputFile = 2,
    QueueStep = 4,
    QueueFull = 8,
    SampleMemroy = 16,
    StepByStep = 32,
};

/// The start-up step gate: with the step-by-step policy and some holder locking it, each pause shows its message and
/// waits until `nextStep` is set; otherwise a pause costs no frame. Main thread.
namespace BreakStep {
bool& nextStep();
EntryLogPolicy& policy();
/// The field that shows each pause's message; the caller clears it before the field goes.
void SetText(IValueField<std::string>* field);
/// The same from a widget, which may go at any time: the message is shown only while it lives.
void SetText(Ref<Component> widget);
/// Only under the step-by-step policy.
void Lock(const void* holder);
void Unlock(const void* holder);
Routine Pause(std::string msg);
}  // namespace BreakStep

}  // namespace keln
