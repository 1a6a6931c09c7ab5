#include "platform/core/date_time.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/error.h"

namespace platform {
namespace {

namespace chrono = std::chrono;

using Ticks = chrono::duration<int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;

/// 0001-01-01 and 10000-01-01, from 1970.
constexpr int64_t kFirstSecond = DateTime().unixSeconds();
constexpr int64_t kEndSecond = 253'402'300'800;

struct Field {
    std::string_view letters;
    int64_t value;
};

/// "yyyy" stands before "yy", which would match it too.
std::array<Field, 7> FieldsOf(DateTime time) {
    const chrono::sys_time<Ticks> moment(Ticks(time.ticks() - DateTime::UnixEpoch().ticks()));
    const chrono::sys_days midnight = chrono::floor<chrono::days>(moment);
    const chrono::year_month_day date(midnight);
    const chrono::hh_mm_ss clock(moment - midnight);
    const int year = static_cast<int>(date.year());
    return {{{"yyyy", year},
             {"yy", year % 100},
             {"MM", static_cast<unsigned>(date.month())},
             {"dd", static_cast<unsigned>(date.day())},
             {"HH", clock.hours().count()},
             {"mm", clock.minutes().count()},
             {"ss", clock.seconds().count()}}};
}

}  // namespace

DateTime DateTime::FromTicks(int64_t ticks) {
    if (ticks < 0 || ticks >= kUnixEpochTicks + kEndSecond * kTicksPerSecond) {
        throw OutOfRangeError(fmt::format("No date lies {} ticks from year 1.", ticks));
    }
    return DateTime(ticks);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    if (milliseconds < kFirstSecond * 1000 || milliseconds >= kEndSecond * 1000) {
        throw OutOfRangeError(fmt::format("No date lies {} ms from 1970.", milliseconds));
    }
    return DateTime(kUnixEpochTicks + milliseconds * kTicksPerMillisecond);
}

std::optional<DateTime> DateTime::TryFromUnixSeconds(double seconds) {
    if (!(seconds >= kFirstSecond && seconds < kEndSecond)) return std::nullopt;
    const double whole = std::floor(seconds);
    const int64_t fraction = std::llround((seconds - whole) * kTicksPerSecond);
    return DateTime(kUnixEpochTicks + static_cast<int64_t>(whole) * kTicksPerSecond + fraction);
}

DateTime DateTime::FromUnixTime(chrono::nanoseconds sinceUnixEpoch) {
    return DateTime(kUnixEpochTicks + chrono::floor<Ticks>(sinceUnixEpoch).count());
}

std::string DateTime::Format(std::string_view pattern) const {
    const auto fields = FieldsOf(*this);
    std::string text;
    while (!pattern.empty()) {
        const auto field = std::ranges::find_if(fields, [&](const Field& f) { return pattern.starts_with(f.letters); });
        if (field == fields.end()) {
            text += pattern.front();
            pattern.remove_prefix(1);
        } else {
            text += fmt::format("{:0{}}", field->value, field->letters.size());
            pattern.remove_prefix(field->letters.size());
        }
    }
    return text;
}

std::string DateTime::ToString() const { return Format("MM/dd/yyyy HH:mm:ss"); }

}  // namespace platform
