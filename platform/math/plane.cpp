/*
 * Derives a camera's planes from its matrix, tests boxes against them and meets rays with planes.
 */
#include "platform/math/plane.h"

#include <algorithm>

namespace platform {
namespace {

// Scaled here rather than by the constructor: a long view gives the far plane a normal too short for `Normalized`.
Plane PlaneOfEquation(Vector4 equation) {
    const Vector4 unit = equation / equation.xyz().magnitude();
    return {unit.xyz(), unit.w};
}

bool WhollyBehind(const Plane& plane, const Bounds& box) {
    const Vector3 outward(std::abs(plane.normal.x), std::abs(plane.normal.y), std::abs(plane.normal.z));
    // Adds the reach of the corner furthest in front: normal (1, 0, 0), distance 0, center x -3
    // and extent 2 give -3 + 2 = -1, wholly behind.
    return plane.SignedDistance(box.center) + Dot(outward, box.extents) < 0;
}

}  // namespace

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float along = -SignedDistance(ray.origin) / Dot(normal, ray.direction);
    // A parallel ray divides by zero above; the infinity or NaN ends here.
    if (!std::isfinite(along) || along < 0) return std::nullopt;
    return along;
}

std::array<Plane, 6> FrustumPlanes(const Matrix4x4& worldToClip) {
    std::array<Plane, 6> planes;
    for (int axis = 0; axis < 3; ++axis) {
        // Inside the view, -w <= x <= w in clip space, so w + x >= 0 is the left plane and w - x
        // >= 0 the right.
        planes[2 * axis] = PlaneOfEquation(worldToClip.row(3) + worldToClip.row(axis));
        planes[2 * axis + 1] = PlaneOfEquation(worldToClip.row(3) - worldToClip.row(axis));
    }
    return planes;
}

bool ReachesInside(std::span<const Plane> planes, const Bounds& box) {
    return std::ranges::none_of(planes, [&](const Plane& plane) { return WhollyBehind(plane, box); });
}

}  // namespace platform
