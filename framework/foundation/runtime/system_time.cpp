/*
 * Holds one snapshot of clocks in atomics, written by `Update` once per frame and by
 * `SetServerTime` when a server time is pushed. The snapshot getters just load the last stored
 * value, whereas `timeStamp` asks the clock on each call. No lock ties the fields together: a read
 * from another thread during a write can pair a new field with an old one, so values that must
 * match are best read on the main thread.
 */
#include "framework/foundation/runtime/system_time.h"

#include <atomic>
#include <limits>

#include "platform/device/clock.h"
#include "platform/device/frame_time.h"

namespace keln::SystemTime {
namespace {

// Relaxed: a reader wants the latest value of each field, and no field guards another.
struct State {
    std::atomic<double> serverTime = 0;
    std::atomic<float> serverDelta = 0;
    std::atomic<int64_t> serverStamp = 0;
    std::atomic<float> serverBias = 0;
    std::atomic<float> engineTime = 0;
    std::atomic<float> engineUnScaleTime = 0;
    std::atomic<float> engineDeltaTime = 0;
    std::atomic<float> timeScale = 0;
    std::atomic<bool> applicationQuit = false;
    std::atomic<double> time = 0;
    std::atomic<float> delta = 0;
    std::atomic<int64_t> timeStamp = 0;
    std::atomic<int32_t> frame = 0;
};

State& GetState() {
    static State state;
    return state;
}

/// Seconds to milliseconds, truncated. A product that 64 bits cannot hold, or NaN, gives the smallest value, as the
/// stamps have always read then.
int64_t ToMilliseconds(double seconds) {
    const double milliseconds = seconds * 1000;
    constexpr double kLimit = 9223372036854775808.0;  // 2^63, exact as a double
    // Converting a double outside the range of the integer is undefined in C++, hence the test
    // first. NaN fails both comparisons and so reaches the last line. 1.2345 s gives 1234, and
    // -1.2345 s gives -1234.
    if (milliseconds > -kLimit && milliseconds < kLimit) return static_cast<int64_t>(milliseconds);
    return std::numeric_limits<int64_t>::min();
}

/// Beyond the range of a float is infinity, as the hardware gives it, without leaving the defined cases of C++.
float ToFloat(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

}  // namespace

double GetTime() { return GetState().time.load(std::memory_order_relaxed); }
int64_t GetTimeStamp() { return GetState().timeStamp.load(std::memory_order_relaxed); }
float GetDelta() { return GetState().delta.load(std::memory_order_relaxed); }
int32_t GetFrame() { return GetState().frame.load(std::memory_order_relaxed); }

double GetServerTime() { return GetState().serverTime.load(std::memory_order_relaxed); }
float GetServerDelta() { return GetState().serverDelta.load(std::memory_order_relaxed); }
int64_t GetServerStamp() { return GetState().serverStamp.load(std::memory_order_relaxed); }
float GetServerBias() { return GetState().serverBias.load(std::memory_order_relaxed); }

float engineTime() { return GetState().engineTime.load(std::memory_order_relaxed); }
float engineUnScaleTime() { return GetState().engineUnScaleTime.load(std::memory_order_relaxed); }
float engineDeltaTime() { return GetState().engineDeltaTime.load(std::memory_order_relaxed); }
float timeScale() { return GetState().timeScale.load(std::memory_order_relaxed); }

bool applicationQuit() { return GetState().applicationQuit.load(std::memory_order_relaxed); }
void setApplicationQuit(bool quit) { GetState().applicationQuit.store(quit, std::memory_order_relaxed); }

int64_t timeStamp() { return Clock::localNow().unixMilliseconds(); }

// Seconds here, but `FromStamp` takes milliseconds: a date 10 s after `zero` gives 10, and
// `FromStamp` needs 10000 to return to it.
int64_t Stamp(DateTime d) { return d.unixSeconds(); }

DateTime FromStamp(int64_t stamp) { return DateTime::FromUnixMilliseconds(stamp); }

void SetServerTime(double now, float b) {
    State& state = GetState();
    state.serverBias.store(b, std::memory_order_relaxed);
    // Needs the old server time, so that is replaced only afterwards. Pushing 100.5 and then 102
    // gives a delta of 1.5 and a stamp of 102000. The first push gives 100.5, as the stored time
    // starts at 0; an earlier time gives a negative delta.
    state.serverDelta.store(ToFloat(now - state.serverTime.load(std::memory_order_relaxed)), std::memory_order_relaxed);
    state.serverTime.store(now, std::memory_order_relaxed);
    state.serverStamp.store(ToMilliseconds(now), std::memory_order_relaxed);
}

void Update() {
    State& state = GetState();
    const double previous = state.time.load(std::memory_order_relaxed);
    state.frame.fetch_add(1, std::memory_order_relaxed);
    // Read once, so that the time, the delta and the stamp describe the same instant. The wall
    // clock can be set back, and the delta is then negative.
    const double now = Clock::utcSeconds();
    state.time.store(now, std::memory_order_relaxed);
    state.delta.store(ToFloat(now - previous), std::memory_order_relaxed);
    state.timeStamp.store(ToMilliseconds(now), std::memory_order_relaxed);
    // A float grows coarse as the game runs: near 100000 s its steps are about 0.008 s, so frame
    // lengths are better taken from `engineDeltaTime` than from differences of this.
    state.engineTime.store(static_cast<float>(Time::time()), std::memory_order_relaxed);
    state.engineUnScaleTime.store(static_cast<float>(Time::unscaledTime()), std::memory_order_relaxed);
    state.engineDeltaTime.store(Time::deltaTime(), std::memory_order_relaxed);
    state.timeScale.store(Time::timeScale(), std::memory_order_relaxed);
}

}  // namespace keln::SystemTime
