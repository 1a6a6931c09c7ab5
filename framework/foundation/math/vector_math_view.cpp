// The camera and UI-space operations of VectorMath.

#include "framework/foundation/math/vector_math.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/screen_space.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/screen.h"

namespace keln::VectorMath {
namespace {

/// The world camera of the nearest canvas at or above `rect`; null without one.
Ref<Camera> CanvasCamera(const RectTransform& rect) {
    const Ref<Canvas> canvas = rect.GetComponentInParent<Canvas>(Inactive::Include);
    return canvas ? canvas->worldCamera() : Ref<Camera>();
}

/// A screen point as a share of `rect`, measured from the middle of the screen.
Vector2 ShareOfScreen(Vector2 screen, const RectTransform& rect) {
    const Rect local = rect.rect();
    const auto width = static_cast<float>(Screen::width());
    const auto height = static_cast<float>(Screen::height());
    return {local.width * (screen.x - width / 2) / width, local.height * (screen.y - height / 2) / height};
}

}  // namespace

bool InCamera(Ref<Camera> cam, Vector3 position) {
    const Vector3 p = cam->WorldToViewportPoint(position);
    return p.x >= 0 && p.x < 1 && p.y >= 0 && p.y < 1 && p.z >= cam->nearClip && p.z <= cam->farClip;
}

bool InCamera(Ref<Camera> cam, const Bounds& box) {
    if (cam->orthographic) {
        const Vector3 p0 = cam->WorldToViewportPoint(box.min());
        const Vector3 p1 = cam->WorldToViewportPoint(box.max());
        return p0.x < 1 && p1.x > 0 && p0.y < 1 && p1.y > 0 && p0.z < cam->farClip && p1.z > cam->nearClip;
    }
    std::array<Plane, 6>& planes = test_planes();
    planes = cam->frustumPlanes();
    return ReachesInside(planes, box);
}

Vector2 ScreenToUI(Vector2 screen, Ref<RectTransform> rect, Ref<Camera> canvasCam) {
    if (canvasCam) {
        if (const std::optional<Vector2> local = ScreenToLocal(*rect, screen, canvasCam)) return *local;
    }
    return ShareOfScreen(screen, *rect);
}

bool TryToScreenAnchor(Vector2 screenPos, Ref<RectTransform> rect, Ref<Camera> cam, Vector2& anchor) {
    if (rect) {
        if (!cam) cam = CanvasCamera(*rect);
        if (cam) {
            if (const std::optional<Vector2> local = ScreenToLocal(*rect, screenPos, cam)) {
                anchor = *local;
                return true;
            }
        }
    }
    anchor = Vector2::kZero;
    return false;
}

bool TryWorldToUI(Vector3 position, Ref<Camera> worldCam, Ref<RectTransform> rect, Ref<Camera> uiCamera,
                  Vector2& anchor) {
    if (!uiCamera) return TryWorldToUI(position, worldCam, rect, anchor);
    const Vector3 screen = worldCam->WorldToScreenPoint(position);
    return TryToScreenAnchor(screen.xy(), rect, uiCamera, anchor);
}

bool TryWorldToUI(Vector3 position, Ref<Camera> worldCam, Ref<RectTransform> rect, Vector2& anchor) {
    if (!worldCam) {
        anchor = Vector2::kOne;
        return false;
    }
    anchor = ShareOfScreen(worldCam->WorldToScreenPoint(position).xy(), *rect);
    return true;
}

Vector2 GetPositionInTargetSpace(Ref<RectTransform> src, Ref<RectTransform> dst) {
    const Ref<Camera> from = CanvasCamera(*src);
    const Ref<Camera> to = CanvasCamera(*dst);
    Vector3 p = src->position();
    if (from) p = from->WorldToScreenPoint(p);
    // As the engine's conversion does, a line of sight that misses the plane leaves the origin.
    if (to) p = ScreenToWorld(*dst, p.xy(), to).value_or(Vector3::kZero);
    return dst->InverseTransformPoint(p).xy();
}

}  // namespace keln::VectorMath
