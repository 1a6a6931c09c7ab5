#pragma once

#include "platform/controls/selectable.h"

namespace platform {

/// Raises an event on a left click, and on Return while it is selected. Main thread only.
class Button : public Selectable, public IClickHandler, public ISubmitHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEvent& event) override;
    void OnSubmit() override;

private:
    Routine Flash();
};

}  // namespace platform
