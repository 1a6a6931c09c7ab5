/*
 * Computes the smallest axis-aligned box around a set of points and formats boxes as text.
 */
#include "platform/math/bounds.h"

#include <fmt/core.h>

#include <algorithm>

namespace platform {

Bounds Bounds::Around(std::span<const Vector3> points) {
    if (points.empty()) return {};
    // Starting from zero would pull the origin in: points at x = 2 and x = 4 must give center 3
    // and extents 1.
    Vector3 low = points.front();
    Vector3 high = low;
    for (const Vector3& point : points) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
    }
    return FromMinMax(low, high);
}

std::string ToString(const Bounds& bounds) {
    return fmt::format("center {}, extents {}", ToString(bounds.center), ToString(bounds.extents));
}

}  // namespace platform
