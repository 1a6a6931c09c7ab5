#pragma once

#include "framework/foundation/vocabulary.h"
#include "platform/canvas/rect_transform.h"
#include "platform/math/rect.h"

namespace keln {

/// Geometry of rectangle transforms: a rectangle in its parent's, the screen's or the root canvas's space, and the
/// placement of a popup beside a point or a target within the root canvas. Root-canvas space has its origin at the
/// root canvas's lower-left corner, in its units; the root canvas of a transform is the nearest canvas on its object
/// or above, or that one's root. A missing transform, parent or canvas gives the zero rectangle or does nothing.
/// Allocates nothing. Main thread only: the scratch arrays are shared.
namespace RectTransformExtensions {

/// In the parent's space, from its lower-left corner; the transform's own rectangle without a rectangle parent.
Rect GetLocalRect(Ref<RectTransform> transform);
/// How far the rectangle lies from the parent's `edgeX` (right, else left) and `edgeY` (top, else bottom).
Vector2 GetDistanceTo(Ref<RectTransform> transform, RectEdge edgeX, RectEdge edgeY);
/// The screen-space bounding rectangle of the four corners.
Rect CalcScreenArea(Ref<RectTransform> transform);
/// In root-canvas space.
Rect GetScreenBounds(Ref<RectTransform> transform);
/// In the space of `targetCoordinator`; in root-canvas space without one.
Rect GetBounds(Ref<RectTransform> transform, Ref<Transform> targetCoordinator);

/// Beside `target`, on whichever side of it has more room, on both axes.
void Snap(Ref<RectTransform> transform, Ref<RectTransform> target);
/// On one axis only: 0 is x, 1 is y; any other is an `OutOfRangeError`.
void Snap(Ref<RectTransform> transform, Ref<RectTransform> target, int32_t axis);
/// Beside `screen`, a point in root-canvas space, `offset` away on each axis.
void Snap(Ref<RectTransform> transform, Vector2 screen, Vector2 offset);
void Snap(Ref<RectTransform> transform, Vector2 screen, Vector2 offset, int32_t axis);

/// Moves `child` to `localPosition` of `parent`, kept inside it.
void Place(Ref<RectTransform> parent, Ref<RectTransform> child, Vector2 localPosition);

}  // namespace RectTransformExtensions
}  // namespace keln
