#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/foundation/vocabulary.h"

namespace keln {

/// An entry of the global time scale: `scalar` holds until `duetime`, in seconds on the clock of
/// `SystemTime::GetTime` (UTC). The engine runs at the smallest scale in force, and never faster than 1.
struct TimeScalar {
    float scalar = 1;
    double duetime = 0;

    /// The global scale last applied. Setting it does not touch the engine.
    static float timeScale();
    static void setTimeScale(float scale);
    /// Appends the entry, then `Update` with the frame's time. A negative or NaN scalar is an `ArgumentError`, and
    /// nothing is added.
    static void Add(TimeScalar scalar);
    /// Drops the entries due by `now` and applies the smallest of the others, or 1, when it differs from the engine's
    /// scale by more than 0.01. It runs on each `Add` and when script code calls it. Main thread only.
    static void Update(double now);
};

/// The channels of a `TimeScale`.
enum class TimeScaleType : int32_t { Animation = 1, BulletFly = 2 };

constexpr TimeScaleType operator|(TimeScaleType a, TimeScaleType b) {
    return static_cast<TimeScaleType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool Has(TimeScaleType set, TimeScaleType flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}

/// Two scales of one object: `c0` for animation, `c1` for the flight of bullets. A plain value.
struct TimeScale {
    float c0 = 0;
    float c1 = 0;

    static const TimeScale zero;
    static const TimeScale one;

    constexpr TimeScale() = default;
    constexpr TimeScale(float a, float m) : c0(a), c1(m) {}
    constexpr explicit TimeScale(float a) : c0(a), c1(1) {}

    /// 0 is `c0`; any other index is `c1`.
    float operator[](int32_t index) const { return index == 0 ? c0 : c1; }
    float& operator[](int32_t index) { return index == 0 ? c0 : c1; }

    static TimeScale Min(TimeScale a, TimeScale b);

    friend TimeScale operator+(TimeScale a, TimeScale b) { return {a.c0 + b.c0, a.c1 + b.c1}; }
    friend TimeScale operator-(TimeScale a, TimeScale b) { return {a.c0 - b.c0, a.c1 - b.c1}; }
    friend TimeScale operator-(TimeScale a) { return {-a.c0, -a.c1}; }
    friend TimeScale operator*(TimeScale a, float d) { return {a.c0 * d, a.c1 * d}; }
    friend TimeScale operator*(float d, TimeScale a) { return {a.c0 * d, a.c1 * d}; }
    friend TimeScale operator*(TimeScale a, TimeScale b) { return {a.c0 * b.c0, a.c1 * b.c1}; }
    friend TimeScale operator/(TimeScale a, float d) { return {a.c0 / d, a.c1 / d}; }
    friend TimeScale operator/(TimeScale a, TimeScale b) { return {a.c0 / b.c0, a.c1 / b.c1}; }
    /// Both channels within 1e-6.
    friend bool operator==(TimeScale a, TimeScale b) { return a.Equals(b); }
    bool Equals(TimeScale other) const;

    int32_t GetHashCode() const;
    /// "TimeScale({c0}:{c1})".
    std::string ToString() const;

    /// `c0` with the Animation bit, else `c1` with the BulletFly bit, else 1.
    float GetScale(TimeScaleType type) const;
    /// Sets each channel whose bit is in `type`; returns the result.
    TimeScale SetScale(TimeScaleType type, float scale);

    /// Advances a clock: the scaled time since `prevTime`, in single precision. `prevTime` becomes `now` and the
    /// result is added to `totalPass`.
    double CalcTime(double now, TimeScaleType type, double& prevTime, double& totalPass) const;
    void CalcTime(double now, TimeScaleType type, double& prevTime, double& totalPass, float& delta) const;
};

/// A `TimeScale` that holds until `duetime`, on the caller's clock.
struct TimeScaleData {
    TimeScale scale;
    double duetime = 0;
};

/// The time-limited scales of one object, combined once per frame: each channel the smallest in force, or 1. Any
/// thread may fill and read it; one lock covers each call. Its owner disposes it.
class TimeScaleList {
public:
    TimeScaleList();
    TimeScaleList(const TimeScaleList&) = delete;
    TimeScaleList& operator=(const TimeScaleList&) = delete;
    ~TimeScaleList() { Dispose(); }

    void Add(TimeScaleData value);
    void Clear();
    /// Removes the newest entry, if any.
    void Pop();
    /// The combined scale of frame `frame`, computed at the first call with that frame and then kept; entries due by
    /// `now` are dropped then. After `Dispose`, `TimeScale::one`.
    TimeScale GetScale(double now, int64_t frame);
    /// Once: hands the entries back to their pool.
    void Dispose();

private:
    mutable std::mutex _root;
    std::shared_ptr<std::vector<TimeScaleData>> _list;
    int64_t _frame = 0;
    // The first call computes, whatever its frame: a cache that starts at frame 0 with (0, 0) would stop an object's
    // clock for the whole first frame.
    bool _cached = false;
    TimeScale _scale;
    bool _disposed = false;
};

}  // namespace keln
