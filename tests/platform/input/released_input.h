#pragma once

#include "platform/input/input.h"
#include "tests/support/driven_frames.h"

namespace platform::input_test {

/// Gives a test the input as the process had it at its start: whatever keys, buttons and fingers an earlier test left
/// held let go of, as when the application loses the focus, the screen keyboard hidden and the mouse at the origin.
/// Before the test's own objects are made, so that none of them hears it, and after the earlier test's are gone, so
/// that none of those calls into a finished test. Takes one frame. Main thread only.
inline void ReleaseInput() {
    InjectInput::Focus(false);
    InjectInput::Focus(true);
    InjectInput::ScreenKeyboard(false);
    InjectInput::MouseMove({});
    support::RunFrames(1, 0);
}

}  // namespace platform::input_test
