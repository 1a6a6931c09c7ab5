#pragma once

#include <span>
#include <string>

#include "platform/math/vector.h"

namespace platform {

/// An axis-aligned box.
struct Bounds {
    Vector3 center;
    /// Half the size.
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 extents) : center(center), extents(extents) {}
    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) {
        const Vector3 extents = (max - min) / 2;
        return {min + extents, extents};
    }
    /// The smallest box that holds the points; the zero box for none.
    static Bounds Around(std::span<const Vector3> points);

    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr Vector3 size() const { return extents * 2; }

    constexpr bool operator==(const Bounds&) const = default;
};

std::string ToString(const Bounds& bounds);

}  // namespace platform
