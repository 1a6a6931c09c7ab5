#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A date and a time of day from year 1 to year 9999, in ticks of 100 ns. It carries no time zone: a local time is
/// counted as if it were UTC. `Clock` has the present one.
class DateTime {
public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    /// 0001-01-01 00:00:00.
    constexpr DateTime() = default;
    /// 1970-01-01 00:00:00.
    static constexpr DateTime UnixEpoch() { return DateTime(kUnixEpochTicks); }

    /// These throw `OutOfRangeError` for a time outside the years 1 to 9999.
    static DateTime FromTicks(int64_t ticks);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);
    /// For a time that comes from outside: none when it is no number, or outside those years.
    static std::optional<DateTime> TryFromUnixSeconds(double seconds);
    static DateTime FromUnixTime(std::chrono::nanoseconds sinceUnixEpoch);

    /// Since 0001-01-01.
    constexpr int64_t ticks() const { return ticks_; }
    /// Since 1970-01-01, truncated toward zero.
    constexpr int64_t unixSeconds() const { return (ticks_ - kUnixEpochTicks) / kTicksPerSecond; }
    constexpr int64_t unixMilliseconds() const { return (ticks_ - kUnixEpochTicks) / kTicksPerMillisecond; }

    /// Replaces yyyy, yy, MM, dd, HH, mm and ss by their digits, and copies everything else.
    std::string Format(std::string_view pattern) const;
    /// "MM/dd/yyyy HH:mm:ss" in every locale.
    std::string ToString() const;

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}

    int64_t ticks_ = 0;
};

}  // namespace platform
