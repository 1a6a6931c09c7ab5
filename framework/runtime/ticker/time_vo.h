#pragma once

#include <cstdint>

namespace keln {

/// A moment of the game's logic clock: the logic time in seconds and the logic frame count, with room for the deltas
/// and server times that entities keep beside them. `GameTicker::GetTime` fills the first two and leaves the rest 0.
struct TimeVo {
    double time = 0;
    int64_t frame = 0;
    double delta = 0;
    double unscaledDelta = 0;
    double stime = 0;
    double sdelta = 0;

    bool operator==(const TimeVo&) const = default;
};

}  // namespace keln
