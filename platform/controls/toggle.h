#pragma once

#include "platform/controls/selectable.h"

namespace platform {

/// A switch that a left click flips, as does Return while it is selected. Main thread only.
class Toggle : public Selectable, public IClickHandler, public ISubmitHandler {
public:
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    /// Shown while it is on: the toggle enables and disables this graphic.
    Ref<Graphic> checkMark() const { return checkMark_; }
    void setCheckMark(Ref<Graphic> graphic);

    /// For every change, by the player or by assignment.
    Event<bool> onValueChanged;

    void OnPointerClick(PointerEvent& event) override;
    void OnSubmit() override;

protected:
    void OnEnable() override;

private:
    void ShowCheckMark();

    bool isOn_ = false;
    Ref<Graphic> checkMark_;
};

}  // namespace platform
