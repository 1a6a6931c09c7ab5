#pragma once

#include <cstdint>

#include "framework/foundation/runtime/simple_event.h"
#include "framework/foundation/vocabulary.h"
#include "platform/input/input.h"
#include "platform/math/vector.h"

// The input records that the framework's touch and key handling passes around. Plain values.

namespace keln {

enum class TouchEventType : int32_t {
    Nothing = 0,
    Push = 1,
    Drag = 2,
    Press = 3,
    Release = 4,
    Click = 5,
    Over = 6,
    Out = 7
};
/// Whether a touch met the scene or a widget.
enum class TouchOver : int32_t { Scene = 0, Mediator = 1 };
enum class MouseKey : int32_t { Left = 0, Right = 1, Middle = 2 };
enum class IOAction : int32_t { None = 0, Down = 1, Up = 2, Hold = 4, Click = 8 };
enum class ButtonStatus : int32_t { Press = 1, Release = 2, Click = 4 };

/// A key bound to a slot.
struct KeySLotPair {
    KeySLotPair() = default;
    KeySLotPair(Key keycode, int32_t slot) : keycode(keycode), slot(slot) {}

    Key keycode = Key::None;
    int32_t slot = 0;
};

struct TouchInfo {
    TouchEventType type = TouchEventType::Nothing;
    /// In screen pixels, and the change since the last frame.
    Vector2 screen;
    Vector2 screenDelta;
    Vector3 world;
    int32_t touchId = 0;
    int32_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    TouchOver over = TouchOver::Scene;
};

using TouchEvent = SimpleEvent<TouchInfo>;

}  // namespace keln
