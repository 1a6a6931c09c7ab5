#pragma once

#include <optional>

#include "platform/canvas/rect_transform.h"

// Between the screen, in pixels from its lower-left corner, and rectangles. `camera` is the canvas's `eventCamera`.
// With none, as for an overlay canvas, the world's x and y are the screen's.

namespace platform {

class Camera;

/// Where the line of sight through the point meets the rectangle's plane. Nothing when it does not.
std::optional<Vector3> ScreenToWorld(const RectTransform& rect, Vector2 screenPoint, Ref<Camera> camera);
/// The same point in the rectangle's own space. It may lie outside the rectangle.
std::optional<Vector2> ScreenToLocal(const RectTransform& rect, Vector2 screenPoint, Ref<Camera> camera);
bool ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, Ref<Camera> camera);

Vector2 WorldToScreen(Ref<Camera> camera, Vector3 worldPoint);

}  // namespace platform
