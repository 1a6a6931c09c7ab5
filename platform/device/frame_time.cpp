/*
 * Advances the frame clocks in one place, BeginFrame, so that code within a frame keeps seeing the
 * same time. The loop calls it once and then TakeFixedStep until that gives false; each true moves
 * the fixed clock one step towards the scaled one. What is left over waits for a later frame.
 */
#include "platform/device/frame_time.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "platform/core/error.h"
#include "platform/device/clock.h"

namespace platform::Time {
namespace {

using std::chrono::nanoseconds;
using Seconds = std::chrono::duration<double>;

constexpr Seconds kMaxDelta(1.0 / 3);
// 0.02f is not exactly 0.02, so it is rounded to milliseconds, which gives 20 ms sharp.
constexpr nanoseconds kFixedStep = std::chrono::round<std::chrono::milliseconds>(Seconds(fixedDeltaTime()));

// Whole nanoseconds: sums do not drift, so a steady frame rate gives a steady number of fixed steps.
struct State {
    nanoseconds frameStart{};
    nanoseconds time{};
    nanoseconds unscaledTime{};
    nanoseconds fixedTime{};
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    int64_t frameCount = 0;
};

constinit State state;

}  // namespace

double time() { return Seconds(state.time).count(); }

double unscaledTime() { return Seconds(state.unscaledTime).count(); }

float deltaTime() { return state.delta; }

float unscaledDeltaTime() { return state.unscaledDelta; }

int64_t frameCount() { return state.frameCount; }

float timeScale() { return state.scale; }

void setTimeScale(float scale) {
    // NaN passes the first test, as it is not below 0, and is caught by the second.
    if (scale < 0 || !std::isfinite(scale)) throw OutOfRangeError(fmt::format("The time scale cannot be {}.", scale));
    state.scale = scale;
}

void BeginFrame() {
    const nanoseconds now = Clock::elapsed();
    const nanoseconds length = state.frameCount == 0 ? nanoseconds(0) : now - state.frameStart;
    // The cap comes after the scale: a 0.5 s frame at scale 1 adds 1/3 s, which is 16 fixed steps
    // and some 13 ms over, while the unscaled clock gets the full 0.5 s.
    const Seconds scaled = std::min(Seconds(length) * state.scale, kMaxDelta);

    state.frameStart = now;
    state.unscaledTime += length;
    state.unscaledDelta = static_cast<float>(Seconds(length).count());
    state.time += std::chrono::round<nanoseconds>(scaled);
    state.delta = static_cast<float>(scaled.count());
    ++state.frameCount;
}

bool TakeFixedStep() {
    if (state.time - state.fixedTime < kFixedStep) return false;
    state.fixedTime += kFixedStep;
    return true;
}

}  // namespace platform::Time
