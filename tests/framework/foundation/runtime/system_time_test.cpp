/*
 * Tests the time snapshot that SystemTime::Update takes from the clock, the server time pushed in
 * from outside, and the conversion between stamps and dates. Values read through the snapshot stay
 * the same until the next Update, while timeStamp reads the clock directly. The clock is driven by
 * hand, so the expected numbers are exact.
 */
#include "framework/foundation/runtime/system_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/error.h"
#include "platform/device/frame_time.h"
#include "tests/support/driven_frames.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

// The wall clock, in seconds, at which the driven platform starts.
constexpr double kStart = 1'700'000'000;

// The frame count, the last update and the server time are the process's: the tests that read them from their first
// value do so in a process of their own.

TEST(SystemTime, ReadsZeroBeforeTheFirstUpdate) {
    support::InOwnProcess([&] {
        EXPECT_EQ(SystemTime::GetFrame(), 0);
        EXPECT_EQ(SystemTime::GetTime(), 0);
        EXPECT_EQ(SystemTime::GetTimeStamp(), 0);
        EXPECT_EQ(SystemTime::GetDelta(), 0);
        EXPECT_EQ(SystemTime::GetServerTime(), 0);
        EXPECT_EQ(SystemTime::engineTime(), 0);
        EXPECT_EQ(SystemTime::timeScale(), 0);
        EXPECT_FALSE(SystemTime::applicationQuit());
        SystemTime::setApplicationQuit(true);
        EXPECT_TRUE(SystemTime::applicationQuit());
    });
}

TEST(SystemTime, UpdateTakesTheWallClockAndTheEngineClocksOfTheFrame) {
    support::InOwnProcess([&] {
        support::StartDrivenPlatform();
        Time::setTimeScale(0.5f);
        // Three frames of 0.25 move the wall clock by 0.75; at half speed the engine's own delta
        // is 0.125.
        support::RunFrames(3, 0.25);

        SystemTime::Update();
        // Running frames does not call Update, so the count is 1 and not 4.
        EXPECT_EQ(SystemTime::GetFrame(), 1);
        EXPECT_EQ(SystemTime::GetTime(), kStart + 0.75);
        // The first delta is measured from 0.
        EXPECT_EQ(SystemTime::GetDelta(), static_cast<float>(kStart + 0.75));
        EXPECT_EQ(SystemTime::GetTimeStamp(), 1'700'000'000'750);
        EXPECT_EQ(SystemTime::engineTime(), static_cast<float>(Time::time()));
        EXPECT_EQ(SystemTime::engineUnScaleTime(), static_cast<float>(Time::unscaledTime()));
        EXPECT_EQ(SystemTime::engineDeltaTime(), 0.125f);
        EXPECT_EQ(SystemTime::timeScale(), 0.5f);

        // A power of two, which is exact in binary, so the delta can be compared for equality.
        Clock::Advance(0.0625);
        SystemTime::Update();
        EXPECT_EQ(SystemTime::GetFrame(), 2);
        EXPECT_EQ(SystemTime::GetDelta(), 0.0625f);
        EXPECT_EQ(SystemTime::GetTimeStamp(), static_cast<int64_t>(std::trunc(SystemTime::GetTime() * 1000)));

        // The snapshot stands still within a frame; the local stamp is read from the clock.
        const int64_t before = SystemTime::timeStamp();
        Clock::Advance(0.25);
        EXPECT_EQ(SystemTime::timeStamp() - before, 250);
        // The clock has moved on, but the snapshot still holds 0.75 + 0.0625 = 0.8125 s, cut to
        // 812 ms.
        EXPECT_EQ(SystemTime::GetTimeStamp(), 1'700'000'000'812);
    });
}

TEST(SystemTime, TheLocalStampIsAheadOfTheUtcStampByTheZoneOffset) {
    Clock::Drive(kStart, 7 * 3600);
    SystemTime::Update();
    // One stamp comes from the clock and one from the snapshot; they differ by the zone alone
    // because the driven clock has not moved since Update.
    EXPECT_EQ(SystemTime::timeStamp() - SystemTime::GetTimeStamp(), 7 * 3600 * 1000);
    EXPECT_EQ(SystemTime::FromStamp(SystemTime::timeStamp()), Clock::localNow());
}

TEST(SystemTime, TheServerTimeIsWhatScriptsPushedLast) {
    support::InOwnProcess([&] {
        SystemTime::SetServerTime(100.5, 0.25f);
        // The first push is measured from 0.
        EXPECT_EQ(SystemTime::GetServerDelta(), 100.5f);
        SystemTime::SetServerTime(101.0, 0.5f);
        EXPECT_EQ(SystemTime::GetServerTime(), 101.0);
        // 101.0 - 100.5; the bias is the second argument, kept as given.
        EXPECT_EQ(SystemTime::GetServerDelta(), 0.5f);
        EXPECT_EQ(SystemTime::GetServerBias(), 0.5f);
        EXPECT_EQ(SystemTime::GetServerStamp(), 101'000);

        SystemTime::SetServerTime(-2.0009, 0);
        // -2000.9 ms is cut toward zero; rounding down would give -2001.
        EXPECT_EQ(SystemTime::GetServerStamp(), -2000);
        // Beyond 64 bits of milliseconds the stamp reads as the smallest value, as it always has.
        for (double beyond : {1e17, -1e300, std::numeric_limits<double>::quiet_NaN()}) {
            // 1e17 s is 1e20 ms, while 64 bits end near 9.2e18.
            SystemTime::SetServerTime(beyond, 0);
            EXPECT_EQ(SystemTime::GetServerStamp(), std::numeric_limits<int64_t>::min()) << beyond;
        }
    });
}

TEST(SystemTime, StampsCountFromNineteenSeventy) {
    EXPECT_EQ(SystemTime::FromStamp(0), SystemTime::zero);
    // 86,400,000 ms is exactly one day.
    EXPECT_EQ(SystemTime::FromStamp(86'400'000).ToString(), "01/02/1970 00:00:00");
    EXPECT_EQ(SystemTime::FromStamp(1999).ticks() - SystemTime::zero.ticks(), 1999 * DateTime::kTicksPerMillisecond);
    // Stamp counts whole seconds, truncated toward zero.
    EXPECT_EQ(SystemTime::Stamp(SystemTime::FromStamp(1999)), 1);
    // -1.999 s gives -1, where rounding down would give -2.
    EXPECT_EQ(SystemTime::Stamp(SystemTime::FromStamp(-1999)), -1);
    EXPECT_EQ(SystemTime::Stamp(DateTime::FromUnixMilliseconds(1'700'000'000'123)), 1'700'000'000);
    // The stamp fits 64 bits but lies beyond the dates that DateTime can hold, so it throws and
    // does not wrap.
    EXPECT_THROW(SystemTime::FromStamp(std::numeric_limits<int64_t>::max()), OutOfRangeError);
}

}  // namespace
}  // namespace keln
