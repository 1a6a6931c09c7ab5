#pragma once

#include "platform/graphics/screen.h"

namespace platform::graphics_test {

/// Puts the screen back, when it goes, as it was when this was made: its size and its safe area. For a test that sets
/// them, which are the process's. Main thread only.
class KeptScreen {
public:
    KeptScreen() = default;
    ~KeptScreen() {
        // Another size first, so that the screen is whole again however the test left it.
        Screen::SetSize(size_.x == 1 ? 2 : 1, 1);
        Screen::SetSize(static_cast<int32_t>(size_.x), static_cast<int32_t>(size_.y));
        if (safeArea_ != Screen::safeArea()) Screen::SetSafeArea(safeArea_);
    }
    KeptScreen(const KeptScreen&) = delete;
    KeptScreen& operator=(const KeptScreen&) = delete;

private:
    const Vector2 size_ = Screen::size();
    const Rect safeArea_ = Screen::safeArea();
};

}  // namespace platform::graphics_test
