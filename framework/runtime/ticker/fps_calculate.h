#pragma once

#include <array>
#include <cstdint>

namespace keln {

/// The frame-rate meter of the game tick: the average of the last 8 one-second samples, counted in whole half
/// seconds of real time, so that a slow frame does not skew it. Allocates nothing. Main thread only.
class FpsCalculate {
public:
    /// Counts one frame and returns the average. Samples not yet taken count as 0; after a gap of more than 50 s the
    /// window starts again without a sample.
    float MoveNext();

private:
    std::array<float, 8> _array{};
    int32_t _frames = 0;
    int32_t _fpsIndex = 0;
    /// Real seconds since the start at which the current window began.
    float _prevtime = 0;
};

}  // namespace keln
