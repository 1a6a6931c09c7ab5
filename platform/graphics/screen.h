#pragma once

#include <cstdint>

#include "platform/math/rect.h"

/// The surface that the game is shown on, in pixels from its lower left corner. The window keeps it up to date; with
/// no window it is 1280 by 720 until a test says otherwise. Main thread only.
namespace platform::Screen {

int32_t width();
int32_t height();
Vector2 size();
/// A side below 1 counts as 1. A new size makes the whole screen safe again.
void SetSize(int32_t width, int32_t height);

/// The part that no notch or system bar covers.
Rect safeArea();
void SetSafeArea(Rect area);

}  // namespace platform::Screen
