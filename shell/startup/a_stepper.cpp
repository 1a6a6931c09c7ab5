#include "shell/startup/a_stepper.h"

#include "framework/assets/startup/break_step.h"

namespace shell {

void AStepper::Begin() {
    keln::BreakStep::SetText(text ? static_cast<keln::IValueField<std::string>*>(&*text) : nullptr);
    if (clicker) clicker->AddListener(keln::PClickable_Dll::Listener(&AStepper::on_click));
    keln::BreakStep::Lock(this);
}

void AStepper::Stop() {
    keln::BreakStep::Unlock(this);
    // The gate keeps a plain pointer to its text, which must not outlive it.
    keln::BreakStep::SetText(nullptr);
    if (clicker) clicker->RemoveListener(keln::PClickable_Dll::Listener(&AStepper::on_click));
}

void AStepper::on_click(std::string) { keln::BreakStep::nextStep() = true; }

}  // namespace shell
