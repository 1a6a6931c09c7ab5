#pragma once

#include <chrono>

#include "platform/core/date_time.h"

namespace platform {

/// The clocks of the device, read at the moment of the call. Any thread. `Time` has the ones that hold for a frame.
namespace Clock {

/// Since the clock was first read. Never goes back, whatever happens to the wall clock.
std::chrono::nanoseconds elapsed();
/// The same in seconds.
double realTime();

/// The wall clock, in seconds since 1970.
double utcSeconds();
DateTime utcNow();
DateTime localNow();
/// How many seconds local time is ahead of UTC just now.
int zoneOffset();

/// Takes all clocks over for good: from here on only `Drive` and `Advance` move them. Real time stops at a whole
/// second, which is 0 when nobody has read it yet. A further call sets the wall clock alone, as a user might.
void Drive(double utcSeconds, int zoneOffset = 0);
/// Moves real time and the wall clock forward. Throws unless the clocks are driven.
void Advance(double seconds);

}  // namespace Clock
}  // namespace platform
