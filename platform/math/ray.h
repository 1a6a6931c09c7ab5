#pragma once

#include "platform/math/vector.h"

namespace platform {

/// A half-line. The constructor normalises the direction, so distances along it are world units.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(Normalized(direction)) {}

    constexpr Vector3 PointAt(float distance) const { return origin + direction * distance; }

    constexpr bool operator==(const Ray&) const = default;
};

}  // namespace platform
