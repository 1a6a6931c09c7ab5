#pragma once

#include <string>

#include "platform/canvas/ui_behaviour.h"
#include "shell/startup/a_clicker.h"
#include "shell/startup/start_components.h"

namespace shell {

/// The manual step gate of start-up: under the step-by-step policy each pause shows its name on `text` and waits for
/// a press of `clicker`. Both are set in the scene. Main thread only.
class AStepper : public platform::UiBehaviour {
public:
    platform::Ref<AText> text;
    platform::Ref<AClicker> clicker;

    /// Shows the pauses on `text`, listens to `clicker` and holds the gate's lock (which counts only under the
    /// step-by-step policy).
    void Begin();
    /// Lets go of the lock, the button and the text.
    void Stop();

    /// The button's listener: releases the pause that waits. Takes the button's object name.
    static void on_click(std::string name);
};

}  // namespace shell
