/*
 * Measures rectangle transforms in several spaces and uses those measurements to place popups. The
 * `Snap` overloads look up the popup's root canvas, then hand over to `SnapBoth` or `SnapOne`,
 * which share `SnapOn` for the choice of side. An overload given a target first turns its
 * `GetScreenBounds` into a centre and a half size, so a target is handled as a point with an
 * offset. `GetDistanceTo` builds on `GetLocalRect`, and `GetBounds` falls back on
 * `GetScreenBounds`. Nothing carries over between calls: the shared arrays are rewritten in full
 * before they are read.
 */
#include "framework/ui/widgets/rect_transform_extensions.h"

#include <array>
#include <cmath>

#include "framework/foundation/math/rect_math.h"
#include "framework/foundation/math/vector_math.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/screen_space.h"
#include "platform/core/error.h"

namespace keln::RectTransformExtensions {
namespace {

/// Which of the two chosen edges are the far ones, for `GetDistanceTo`.
std::array<bool, 2>& dectect_max() {
    static std::array<bool, 2> flags{};
    return flags;
}

Ref<Canvas> RootCanvasOf(const RectTransform& transform) {
    const Ref<Canvas> canvas = Canvas::Nearest(*transform.sceneObject());
    return canvas ? canvas->rootCanvas() : Ref<Canvas>();
}

/// Null for an overlay, whose world x and y are the screen's.
Ref<Camera> CameraOf(const Canvas& root) {
    return root.renderMode() == RenderMode::Overlay ? Ref<Camera>() : root.worldCamera();
}

/// Where the popup goes on one axis, in root-canvas space: after the point when it lies in the lower half, else
/// before it, kept on the canvas with the far edge winning for a popup larger than the canvas.
float SnapOn(float canvas, float point, float offset, float size) {
    // On a canvas of 1000 with offset 50 and size 200, a point at 300 gives 350, and one at 900
    // gives 900 - 250 = 650. A point exactly halfway counts as the upper half.
    float q = static_cast<double>(canvas) * 0.5 > static_cast<double>(point) ? point + offset : point - (offset + size);
    if (q <= 0) q = 0;
    // Must follow the clamp to 0 for the far edge to win: a size of 150 on a canvas of 100 ends at
    // -50.
    if (size + q > canvas) q = canvas - size;
    return q;
}

void SnapBoth(RectTransform& popup, const Canvas& root, Vector2 point, Vector2 offset) {
    const Ref<RectTransform> rootRect = root.transform().As<RectTransform>();
    if (!rootRect) return;
    const Vector2 canvas = rootRect->rect().size();
    const Vector2 size = popup.rect().size();
    Vector2 q(SnapOn(canvas.x, point.x, offset.x, size.x), SnapOn(canvas.y, point.y, offset.y, size.y));
    const Ref<RectTransform> parent = popup.parent().As<RectTransform>();
    if (parent && parent != rootRect) {
        q = parent->InverseTransformPoint(Vector3(q.x, q.y, 0)).xy() + Scale(parent->pivot(), parent->sizeDelta());
    }
    // `q` is a distance from the lower-left corner, hence the left and bottom edges; passing the
    // measured size back keeps the popup as large as it was.
    popup.PlaceFromEdge(RectEdge::Left, q.x, size.x);
    popup.PlaceFromEdge(RectEdge::Bottom, q.y, size.y);
}

void SnapOne(RectTransform& popup, const Canvas& root, Vector2 point, Vector2 offset, int32_t axis) {
    // Guards the indexing below. The callers return earlier when the popup or its canvas is
    // missing, so a bad axis throws only once both are found.
    if (axis != 0 && axis != 1) throw OutOfRangeError("Index was outside the bounds of the array.");
    const Ref<RectTransform> rootRect = root.transform().As<RectTransform>();
    if (!rootRect) return;
    const int i = axis;
    const float size = popup.rect().size()[i];
    const float q = SnapOn(rootRect->rect().size()[i], point[i], offset[i], size);
    popup.PlaceFromEdge(axis == 0 ? RectEdge::Left : RectEdge::Bottom, q, size);
}

}  // namespace

Rect GetLocalRect(Ref<RectTransform> transform) {
    if (!transform) return {};
    const Ref<RectTransform> parent = transform->parent().As<RectTransform>();
    if (!parent) return transform->rect();
    const Vector2 outer = parent->rect().size();
    const Vector2 size = transform->rect().size();
    const Vector2 anchorMin = transform->anchorMin();
    const Vector2 anchorMax = transform->anchorMax();
    const Vector2 pivot = transform->pivot();
    const Vector2 sizeDelta = transform->sizeDelta();
    Vector2 origin;
    for (int i = 0; i < 2; ++i) {
        // Anchors that lie apart make `sizeDelta` relative to the span between them. With a parent
        // of 400, anchors 0.25 and 0.75, `sizeDelta` -20 and pivot 0.5, the origin is 100 + 10 =
        // 110 and the width 180. Anchors that coincide use the real size: both at 0.5 with size
        // 100 give 200 - 50 = 150. The anchored position is added afterwards.
        origin[i] = std::abs(anchorMax[i] - anchorMin[i]) > 0.0001f
                        ? outer[i] * anchorMin[i] - pivot[i] * sizeDelta[i]
                        : outer[i] * (anchorMin[i] + (anchorMax[i] - anchorMin[i]) * 0.5f) - size[i] * pivot[i];
    }
    return Rect(transform->anchoredPosition() + origin, size);
}

Vector2 GetDistanceTo(Ref<RectTransform> transform, RectEdge edgeX, RectEdge edgeY) {
    if (!transform) return {};
    const Ref<RectTransform> parent = transform->parent().As<RectTransform>();
    if (!parent) return {};
    const Rect local = GetLocalRect(transform);
    const Vector2 outer = parent->rect().size();
    std::array<bool, 2>& far = dectect_max();
    far[0] = edgeX == RectEdge::Right;
    far[1] = edgeY == RectEdge::Top;
    // With a parent 400 wide and a rectangle from 180 to 280, the left distance is 180 and the
    // right one 120. A rectangle sticking out past the chosen edge gives a negative distance.
    return {far[0] ? outer.x - (local.x + local.width) : local.x,
            far[1] ? outer.y - (local.y + local.height) : local.y};
}

Rect CalcScreenArea(Ref<RectTransform> transform) {
    if (!transform) return {};
    const Ref<Canvas> root = RootCanvasOf(*transform);
    if (!root) return {};
    const Ref<Camera> camera = CameraOf(*root);
    const std::array<Vector3, 4> corners = transform->GetWorldCorners();
    // All four corners are projected, because under rotation any of them may be the outermost. The
    // array is shared scratch, so the boundary is taken from it before returning.
    std::array<Vector3, 4>& points = VectorMath::verts();
    for (size_t i = 0; i < 4; ++i) {
        const Vector2 screen = WorldToScreen(camera, corners[i]);
        points[i] = Vector3(screen.x, screen.y, 0);
    }
    return RectMath2F::CaculateBoundary(std::span<const Vector3>(points));
}

Rect GetScreenBounds(Ref<RectTransform> transform) {
    if (!transform) return {};
    const Ref<Canvas> root = RootCanvasOf(*transform);
    if (!root) return {};
    const Ref<RectTransform> rootRect = root->transform().As<RectTransform>();
    if (!rootRect) return {};
    const Ref<Camera> camera = CameraOf(*root);
    const Vector2 shift = Scale(rootRect->rect().size(), rootRect->pivot());
    // Goes from local to world to screen to the root's own space, whose origin is the root's
    // pivot; `shift` then moves the origin to the lower-left corner. On a root 1000 wide with
    // pivot 0.5, -200 becomes 300. A point that cannot be converted lands on the root's pivot.
    const auto toCanvas = [&](Vector2 local) {
        const Vector2 screen = WorldToScreen(camera, transform->TransformPoint(Vector3(local.x, local.y, 0)));
        return ScreenToLocal(*rootRect, screen, camera).value_or(Vector2()) + shift;
    };
    const Rect& own = transform->rect();
    const Vector2 min = toCanvas(own.min());
    const Vector2 max = toCanvas(own.max());
    return Rect(min, max - min);
}

Rect GetBounds(Ref<RectTransform> transform, Ref<Transform> targetCoordinator) {
    if (!transform) return {};
    const Ref<Transform> parent = transform->parent();
    // A direct parent needs no trip through the camera. `rect()` starts at minus pivot times size,
    // which the shift cancels, leaving `offsetMin` plus the anchor's place in the parent: 10 +
    // 0.25 * 400 = 110. A transform without a parent also takes this branch when no target is
    // given, since both are then null.
    if (parent == targetCoordinator) {
        Rect local = transform->rect();
        Vector2 shift = transform->offsetMin() + Scale(transform->pivot(), local.size());
        if (const Ref<RectTransform> outer = parent.As<RectTransform>()) {
            shift += Scale(transform->anchorMin(), outer->rect().size());
        }
        local.x += shift.x;
        local.y += shift.y;
        return local;
    }
    const Rect bounds = GetScreenBounds(transform);
    if (!targetCoordinator) return bounds;
    const Vector2 min = targetCoordinator->InverseTransformPoint(Vector3(bounds.x, bounds.y, 0)).xy();
    const Vector2 max = targetCoordinator->InverseTransformPoint(Vector3(bounds.xMax(), bounds.yMax(), 0)).xy();
    return Rect(min, max - min);
}

// Half the target's size as offset puts the popup against the target's edge: for a target from 300
// to 400 on a canvas of 1000, a popup of 200 starts at 350 + 50 = 400. The bounds are measured in
// the target's root canvas but applied in the popup's, so both should share one. A missing target
// counts as an empty rectangle at the lower-left corner.
void Snap(Ref<RectTransform> transform, Ref<RectTransform> target) {
    if (!transform) return;
    const Ref<Canvas> root = RootCanvasOf(*transform);
    if (!root) return;
    const Rect bounds = GetScreenBounds(target);
    SnapBoth(*transform, *root, bounds.center(), bounds.size() * 0.5f);
}

void Snap(Ref<RectTransform> transform, Ref<RectTransform> target, int32_t axis) {
    if (!transform) return;
    const Ref<Canvas> root = RootCanvasOf(*transform);
    if (!root) return;
    const Rect bounds = GetScreenBounds(target);
    SnapOne(*transform, *root, bounds.center(), bounds.size() * 0.5f, axis);
}

void Snap(Ref<RectTransform> transform, Vector2 screen, Vector2 offset) {
    if (!transform) return;
    if (const Ref<Canvas> root = RootCanvasOf(*transform)) SnapBoth(*transform, *root, screen, offset);
}

void Snap(Ref<RectTransform> transform, Vector2 screen, Vector2 offset, int32_t axis) {
    if (!transform) return;
    if (const Ref<Canvas> root = RootCanvasOf(*transform)) SnapOne(*transform, *root, screen, offset, axis);
}

void Place(Ref<RectTransform> parent, Ref<RectTransform> child, Vector2 localPosition) {
    if (!parent || !child) return;
    Vector2 outer = parent->sizeDelta();
    // A stretched parent can have a `sizeDelta` of zero, which would collapse the limits below, so
    // its real size stands in.
    if (outer.sqrMagnitude() < 1e-10f) outer = parent->rect().size();
    const Vector2 parentPivot = parent->pivot();
    const Vector2 inner = Scale(child->sizeDelta(), child->pivot());
    Vector2 position = child->anchoredPosition();
    for (int i = 0; i < 2; ++i) {
        // Moves the origin from the parent's pivot to its lower-left corner, and two lines on to
        // the child's anchor. With a parent of 400, a child of 100 and the anchor and both pivots
        // at 0.5, 180 becomes 380, then 180 again, and is finally limited to 150, where the
        // child's edge touches the parent's.
        float q = localPosition[i] + outer[i] * parentPivot[i];
        q = Clamp(q, 0.0f, outer[i]);
        q -= outer[i] * child->anchorMin()[i];
        position[i] = Clamp(q, -outer[i] * parentPivot[i] + inner[i], outer[i] * (1 - parentPivot[i]) - inner[i]);
    }
    child->setAnchoredPosition(position);
}

}  // namespace keln::RectTransformExtensions
