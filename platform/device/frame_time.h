#pragma once

#include <cstdint>

namespace platform {

/// The clocks that stand still for the length of a frame, in seconds from the first frame. Main thread only.
namespace Time {

/// The sum of all `deltaTime`s.
double time();
double unscaledTime();
/// The length of the last frame times the time scale, but at most 1/3 s, so that a hitch cannot pile up fixed steps.
float deltaTime();
float unscaledDeltaTime();
constexpr float fixedDeltaTime() { return 0.02f; }
/// 0 before the first frame, 1 during it.
int64_t frameCount();

float timeScale();
/// Counts from the next frame on. Throws for a scale that is negative or not finite.
void setTimeScale(float scale);

/// For the frame loop: advances the clocks to `Clock`'s present. The first frame has a length of 0.
void BeginFrame();
/// For the frame loop: true once for each fixed step of scaled time that has come due.
bool TakeFixedStep();

}  // namespace Time
}  // namespace platform
