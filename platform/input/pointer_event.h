#pragma once

#include "platform/core/ref.h"
#include "platform/input/input.h"

namespace platform {

class Camera;
class SceneObject;

/// A graphic under a point of the screen.
struct RaycastHit {
    Ref<SceneObject> sceneObject;
    /// The one that it was seen through; none on an overlay canvas.
    Ref<Camera> camera;
};

/// What a handler is told about one pointer, and one of its buttons. A plain value: fill one in to send an event of
/// your own. Positions are screen pixels from the lower left corner.
struct PointerEvent {
    int32_t pointerId = kMousePointerId;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    /// The latest movement.
    Vector2 delta;
    /// Wheel notches, in a wheel event.
    Vector2 wheel;
    /// The frontmost at `position`.
    RaycastHit hit;

    Vector2 pressPosition;
    Ref<Camera> pressCamera;
    /// The object that was hit by the press, and the one at or above it that handles the press.
    Ref<SceneObject> rawPressTarget;
    Ref<SceneObject> pressTarget;
    /// None until a drag begins.
    Ref<SceneObject> dragTarget;

    /// A release over the pressed object would be a click. A handler may clear it.
    bool eligibleForClick = false;
    /// 2 for the second press of a double click, and so on.
    int32_t clickCount = 0;
    /// The press is ending without the player having let go.
    bool canceled = false;
};

}  // namespace platform
