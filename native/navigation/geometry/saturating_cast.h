#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tarnvek {

/// Truncates toward zero, stops at the limits of int32 and gives 0 for NaN. A bare cast is undefined in those cases,
/// and processors really differ, so the navigation engine converts through this alone.
inline int32_t SaturatingCast(double value) {
    using Limits = std::numeric_limits<int32_t>;
    if (std::isnan(value)) return 0;
    if (value <= Limits::min()) return Limits::min();
    if (value >= Limits::max()) return Limits::max();
    return static_cast<int32_t>(value);
}

}  // namespace tarnvek
