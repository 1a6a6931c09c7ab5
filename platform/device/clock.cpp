/*
 * Answers from the system clocks until `Drive` is called, and from stored nanosecond counts after
 * that. The public readers go through `elapsed`, `SinceUnixEpoch` or `zoneOffset`, which look at
 * `driven` to choose the source. The state is shared by all threads through atomics, and `driven`
 * never returns to false.
 */
#include "platform/device/clock.h"

#include <fmt/core.h>

#include <atomic>
#include <cmath>
#include <ctime>

#include "platform/core/error.h"

namespace platform::Clock {
namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;

/// A little under what 64 bits of nanoseconds hold.
constexpr double kMaxSeconds = 9e9;

// Whole nanoseconds, so that ten steps of 0.1 s make exactly one second.
struct State {
    std::atomic<bool> started = false;
    std::atomic<bool> driven = false;
    std::atomic<int64_t> elapsed = 0;
    std::atomic<int64_t> utc = 0;
    std::atomic<int> zoneOffset = 0;
};

State& GetState() {
    // Made on first use, so that static initialisers elsewhere can read the clock too.
    static State state;
    return state;
}

nanoseconds RealElapsed() {
    // The first call fixes the start, once even when threads race for it, and notes that real time
    // has been read.
    static const auto start = [] {
        GetState().started = true;
        return std::chrono::steady_clock::now();
    }();
    return std::chrono::steady_clock::now() - start;
}

nanoseconds SinceUnixEpoch() {
    if (GetState().driven) return nanoseconds(GetState().utc);
    return std::chrono::system_clock::now().time_since_epoch();
}

// Both conversions take the fraction apart: a double cannot hold today's date in nanoseconds.
int64_t ToNanoseconds(double value) {
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(value >= 0 && value <= kMaxSeconds)) throw OutOfRangeError(fmt::format("A clock cannot take {} s.", value));
    const double whole = std::floor(value);
    // 1700000000.25 gives 1700000000 * 10^9 + 250000000. Multiplied in one go, it would be rounded
    // to a multiple of 256 ns.
    return static_cast<int64_t>(whole) * std::nano::den + std::llround((value - whole) * std::nano::den);
}

double ToSeconds(nanoseconds value) {
    return static_cast<double>(value / seconds(1)) + std::chrono::duration<double>(value % seconds(1)).count();
}

}  // namespace

nanoseconds elapsed() { return GetState().driven ? nanoseconds(GetState().elapsed) : RealElapsed(); }

double realTime() { return std::chrono::duration<double>(elapsed()).count(); }

double utcSeconds() { return ToSeconds(SinceUnixEpoch()); }

DateTime utcNow() { return DateTime::FromUnixTime(SinceUnixEpoch()); }

// The offset is added to UTC, so the result carries local time as though it were Unix time.
DateTime localNow() { return DateTime::FromUnixTime(SinceUnixEpoch() + seconds(zoneOffset())); }

int zoneOffset() {
    if (GetState().driven) return GetState().zoneOffset;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    return localtime_r(&now, &local) ? static_cast<int>(local.tm_gmtoff) : 0;
}

void Drive(double utcSeconds, int zoneOffset) {
    State& state = GetState();
    // Converted first, so a value out of range throws before anything has changed.
    state.utc = ToNanoseconds(utcSeconds);
    state.zoneOffset = zoneOffset;
    // Rounded up so that real time never goes back: 2.3 s read so far becomes 3 s. Later calls
    // skip this and leave `elapsed` alone.
    if (state.started && !state.driven) state.elapsed = nanoseconds(std::chrono::ceil<seconds>(RealElapsed())).count();
    // Set last, so that a reader who sees it also finds the values above in place.
    state.driven = true;
}

void Advance(double seconds) {
    State& state = GetState();
    if (!state.driven) throw InvalidOperationError("The clock can only be advanced after Clock::Drive.");
    // Negative steps throw here, and one converted step keeps both clocks moving by the same
    // amount.
    const int64_t step = ToNanoseconds(seconds);
    state.utc += step;
    state.elapsed += step;
}

}  // namespace platform::Clock
