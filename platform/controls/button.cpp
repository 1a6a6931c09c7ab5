#include "platform/controls/button.h"

#include "platform/device/frame_time.h"

namespace platform {
namespace {

constexpr float kFlashSeconds = 0.1f;

}  // namespace

void Button::OnPointerClick(PointerEvent& event) {
    if (IsOperatedBy(event)) onClick.InvokeGuarded();
}

void Button::OnSubmit() {
    if (!IsOperable()) return;
    StartRoutine(Flash());
    onClick.InvokeGuarded();
}

Routine Button::Flash() {
    ShowState(ControlState::Pressed, Pace::Instant);
    for (float elapsed = 0; elapsed < kFlashSeconds; elapsed += Time::unscaledDeltaTime()) co_yield Wait::Frame();
    ShowOwnState(Pace::Fade);
}

}  // namespace platform
