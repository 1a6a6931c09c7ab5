#pragma once

#include <algorithm>

#include "native/navigation/geometry/nvec.h"

namespace tarnvek {

/// An axis-aligned rectangle on the ground.
struct FlatBox {
    double minX = 0, minZ = 0, maxX = 0, maxZ = 0;

    static FlatBox Between(const NVec& min, const NVec& max) { return {min.x, min.z, max.x, max.z}; }

    static FlatBox Around(const NVec& center, double radius) {
        return {center.x - radius, center.z - radius, center.x + radius, center.z + radius};
    }

    /// The maximum is exclusive, so boxes that share a side never both hold a point of it.
    bool Holds(const NVec& p) const { return p.x >= minX && p.x < maxX && p.z >= minZ && p.z < maxZ; }

    /// Touching is not overlapping.
    bool Overlap(const FlatBox& other) const {
        return minX < other.maxX && other.minX < maxX && minZ < other.maxZ && other.minZ < maxZ;
    }

    /// Squared, and 0 inside.
    double BoxDistance(const NVec& p) const {
        const double dx = std::max({minX - p.x, p.x - maxX, 0.0});
        const double dz = std::max({minZ - p.z, p.z - maxZ, 0.0});
        return dx * dx + dz * dz;
    }
};

}  // namespace tarnvek
