/*
 * Holds a boolean that clicks, submits and assignments change through `setIsOn`, which updates the
 * check mark before it raises the event, and does neither when the value is the same.
 */
#include "platform/controls/toggle.h"

#include "platform/canvas/graphic.h"

namespace platform {

void Toggle::setIsOn(bool on) {
    if (std::exchange(isOn_, on) == on) return;
    ShowCheckMark();
    onValueChanged.InvokeGuarded(on);
}

void Toggle::setCheckMark(Ref<Graphic> graphic) {
    checkMark_ = graphic;
    ShowCheckMark();
}

void Toggle::OnPointerClick(PointerEvent& event) {
    if (IsOperatedBy(event)) setIsOn(!isOn_);
}

void Toggle::OnSubmit() {
    if (IsOperable()) setIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheckMark();
}

void Toggle::ShowCheckMark() {
    if (checkMark_) checkMark_->setEnabled(isOn_);
}

}  // namespace platform
