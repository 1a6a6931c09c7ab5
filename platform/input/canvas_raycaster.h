#pragma once

#include <vector>

#include "platform/input/pointer_event.h"
#include "platform/scene/behaviour.h"

namespace platform {

/// Lets pointers hit the graphics of the canvas on its object, and of the canvases nested in that one unless they have
/// a raycaster of their own. Main thread only.
class CanvasRaycaster final : public Behaviour {
public:
    /// Replaces the contents of `hits`. They are in the reverse of the order in which they are drawn.
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastHit>& hits);
    /// The first of those, or an empty hit.
    static RaycastHit RaycastFront(Vector2 screenPoint);
};

}  // namespace platform
