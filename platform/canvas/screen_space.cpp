/*
 * Carries points between the screen and a rectangle's plane. ScreenToWorld finds the point on the
 * plane, ScreenToLocal brings it into the rectangle's own space, and ContainsScreenPoint tests it
 * against the bounds. A miss passes along this chain as an empty optional and ends as false.
 * WorldToScreen goes the other way and drops the depth.
 */
#include "platform/canvas/screen_space.h"

#include "platform/graphics/camera.h"
#include "platform/math/plane.h"

namespace platform {

std::optional<Vector3> ScreenToWorld(const RectTransform& rect, Vector2 screenPoint, Ref<Camera> camera) {
    const Plane plane(rect.forward(), rect.position());
    if (camera) {
        const Ray ray = camera->ScreenPointToRay(screenPoint);
        const std::optional<float> distance = plane.Raycast(ray);
        return distance ? std::optional(ray.PointAt(*distance)) : std::nullopt;
    }
    // An overlay shows everything whatever its depth, so the line has no start.
    if (std::abs(plane.normal.z) <= kDirectionEpsilon) return std::nullopt;
    // Solves the plane's equation for z at this x and y. For a plane at z = 5 with normal (0, 0,
    // 1), the signed distance at depth 0 is -5, which gives 5.
    return Vector3(screenPoint, -plane.SignedDistance(Vector3(screenPoint)) / plane.normal.z);
}

std::optional<Vector2> ScreenToLocal(const RectTransform& rect, Vector2 screenPoint, Ref<Camera> camera) {
    const std::optional<Vector3> world = ScreenToWorld(rect, screenPoint, camera);
    return world ? std::optional(rect.InverseTransformPoint(*world).xy()) : std::nullopt;
}

bool ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, Ref<Camera> camera) {
    const std::optional<Vector2> local = ScreenToLocal(rect, screenPoint, camera);
    if (!local || !rect.rect().Contains(*local)) return false;
    // Scaled down to nothing, it maps every point to its pivot.
    const Matrix4x4& toWorld = rect.localToWorldMatrix();
    return toWorld.column(0) != Vector4::kZero && toWorld.column(1) != Vector4::kZero;
}

Vector2 WorldToScreen(Ref<Camera> camera, Vector3 worldPoint) {
    return (camera ? camera->WorldToScreenPoint(worldPoint) : worldPoint).xy();
}

}  // namespace platform
