#pragma once

#include <span>
#include <vector>

#include "native/navigation/geometry/nvec.h"

namespace tarnvek::Nav {

/// A half-plane of allowed velocities: those on the line or to its left. Both vectors are flat.
struct OrcaLine {
    NVec point;
    NVec direction;

    /// How far `velocity` lies on the forbidden side; 0 or less when it is allowed.
    double Violation(const NVec& velocity) const { return Det(direction, point - velocity); }
};

/// The velocity nearest to `preferred` that is no faster than `maxSpeed` and that all `lines` allow. When there is
/// none, the first `obstacleCount` lines hold and the rest are violated as little as possible.
/// `projectedLines` is working storage.
NVec BestVelocity(std::span<const OrcaLine> lines, size_t obstacleCount, double maxSpeed, const NVec& preferred,
                  std::vector<OrcaLine>& projectedLines);

}  // namespace tarnvek::Nav
