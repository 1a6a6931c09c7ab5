/*
 * Left-button controls that pass their name to their own listener lists. One fires on a click and
 * leaves the press to Selectable; the other fires on press and on release and sets its visual
 * state itself. Listeners may destroy the control, so a handler that uses it after invoking holds
 * a Ref and tests that first.
 */
#include "framework/ui/input/clickables.h"

#include "framework/ui/core/ui_manager.h"

namespace keln {

void PClickable_Dll::OnPointerDown(PointerEvent& event) {
    // Other buttons still get the base handling, but make no sound.
    if (event.button != PointerButton::Left) return Selectable::OnPointerDown(event);
    UIManager::PlaySound(sound);
    Selectable::OnPointerDown(event);
}

void PClickable_Dll::OnPointerClick(PointerEvent& event) {
    if (IsOperatedBy(event)) _events.Invoke(name());
}

void PClickable_Dll::ManualInvoke() { _events.Invoke(name()); }

void PClickable_Dll::OnSubmit(PointerEvent&) {
    if (!IsOperable()) return;
    // Tests false once the control is destroyed; reading a member through `this` would then be
    // invalid.
    const Ref<PClickable_Dll> self(this);
    _events.Invoke(name());
    // A listener may have destroyed the control, or switched it off.
    if (self && isActiveAndEnabled()) ShowState(ControlState::Pressed, Pace::Fade);
}

void PClickable_Dll::OnDestroy() {
    _events.RemoveAllListeners();
    Selectable::OnDestroy();
}

void PPressable_Dll::OnPointerDown(PointerEvent& event) {
    if (event.button != PointerButton::Left || !isActiveAndEnabled()) return;
    const Ref<PPressable_Dll> self(this);
    _events.Invoke(name(), true);
    if (self && isActiveAndEnabled()) ShowState(ControlState::Pressed, Pace::Instant);
}

void PPressable_Dll::OnPointerUp(PointerEvent& event) {
    if (event.button != PointerButton::Left || !isActiveAndEnabled()) return;
    const Ref<PPressable_Dll> self(this);
    _events.Invoke(name(), false);
    if (self && isActiveAndEnabled()) ShowState(ControlState::Normal, Pace::Instant);
}

void PPressable_Dll::ManualInvoke(bool on) { _events.Invoke(name(), on); }

void PPressable_Dll::OnDestroy() {
    _events.RemoveAllListeners();
    Selectable::OnDestroy();
}

}  // namespace keln
