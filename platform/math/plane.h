#pragma once

#include <array>
#include <optional>
#include <span>

#include "platform/math/bounds.h"
#include "platform/math/matrix.h"
#include "platform/math/ray.h"

namespace platform {

/// The points p with Dot(normal, p) + distance = 0. The normal is of unit length and points to the front.
struct Plane {
    Vector3 normal;
    float distance = 0;

    constexpr Plane() = default;
    /// Both normalise `normal`, and nothing else.
    Plane(Vector3 normal, float distance) : normal(Normalized(normal)), distance(distance) {}
    Plane(Vector3 normal, Vector3 point) : normal(Normalized(normal)), distance(-Dot(this->normal, point)) {}

    /// Negative behind the plane.
    constexpr float SignedDistance(Vector3 point) const { return Dot(normal, point) + distance; }
    /// How far along the ray it meets the plane, from either side. Nothing when it runs parallel or away.
    std::optional<float> Raycast(const Ray& ray) const;

    constexpr bool operator==(const Plane&) const = default;
};

/// What a camera sees, from projection * world-to-view: left, right, bottom, top, near and far, all facing inwards.
std::array<Plane, 6> FrustumPlanes(const Matrix4x4& worldToClip);

/// False when the box lies wholly behind one of the planes. A box just outside a corner of the volume may still pass.
bool ReachesInside(std::span<const Plane> planes, const Bounds& box);

}  // namespace platform
