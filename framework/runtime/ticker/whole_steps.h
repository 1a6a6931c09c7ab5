#pragma once

#include <cstdint>

namespace keln {

/// How many whole intervals `elapsed` seconds hold: the quotient in double precision, truncated toward zero. A
/// quotient that 32 bits cannot hold, an infinite one and NaN all give 0, which callers read as "no step", so that a
/// rate of 0 or a clock that jumped cannot move a grid by a nonsense amount.
inline int32_t WholeSteps(double elapsed, float interval) {
    const double quotient = elapsed / static_cast<double>(interval);
    if (!(quotient >= 1.0 && quotient < 2147483648.0)) return 0;
    return static_cast<int32_t>(quotient);
}

/// The time `steps` intervals after `from`. The product is formed in single precision, as the grids have always
/// advanced, so that every device lands on the same grid.
inline double AdvanceGrid(double from, float interval, int32_t steps) {
    const float span = interval * static_cast<float>(steps);
    return from + static_cast<double>(span);
}

}  // namespace keln
