/*
 * Checks how time scales are combined at three levels: the process-wide TimeScalar entries that
 * set the engine's scale, the two-channel TimeScale value, and the TimeScaleList that merges such
 * values once per frame. TimeScalar and the pause state outlive a test, so the tests that touch
 * them bring the engine back to a scale of 1 before they end. The other tests work on local values
 * and need no platform.
 */
#include "framework/runtime/ticker/time_scale.h"

#include <gmock/gmock.h>

#include <thread>

#include "framework/foundation/runtime/system_time.h"
#include "framework/runtime/ticker/game_ticker.h"
#include "platform/device/frame_time.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

TEST(TimeScalar, TheEngineRunsAtTheSmallestScaleInForce) {
    support::StartDrivenPlatform();
    SystemTime::Update();
    const double now = SystemTime::GetTime();
    TimeScalar::Add({0.5f, now + 2});
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(TimeScalar::timeScale(), 0.5f);
    TimeScalar::Add({0.3f, now + 1});
    EXPECT_EQ(Time::timeScale(), 0.3f);
    // An entry ends at its time, not after it: at now + 1 the 0.3 entry goes and 0.5 is the
    // smallest left, and at now + 2 none remains.
    TimeScalar::Update(now + 1);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    TimeScalar::Update(now + 2);
    EXPECT_EQ(Time::timeScale(), 1);

    // Above 1 changes nothing, and neither does a difference of 0.01 or less.
    TimeScalar::Add({2, now + 10});
    EXPECT_EQ(Time::timeScale(), 1);
    TimeScalar::Add({0.995f, now + 10});
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_THROW(TimeScalar::Add({-1, now + 10}), ArgumentError);
    // NaN needs its own check, since a comparison such as "less than 0" is false for it.
    EXPECT_THROW(TimeScalar::Add({std::nanf(""), now + 10}), ArgumentError);
    // The entries are the process's: all of them fall due before the test ends.
    TimeScalar::Update(now + 10);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST(TimeScalar, AnUpdateWhilePausedRestoresTheScale) {
    support::StartDrivenPlatform();
    GameTicker::Pause();
    EXPECT_EQ(Time::timeScale(), 0);
    TimeScalar::Update(SystemTime::GetTime());
    EXPECT_EQ(Time::timeScale(), 1);
    // The pause is kept apart from the engine's scale, so it is still in force here and would
    // carry over into later tests.
    GameTicker::Resume();
}

TEST(TimeScale, ChannelsAndArithmetic) {
    const TimeScale pair(0.5f, 2);
    // Several channels give the smallest of their scales, here the lesser of 0.5 and 2; no channel
    // gives the neutral 1.
    EXPECT_EQ(pair.GetScale(TimeScaleType::Animation | TimeScaleType::BulletFly), 0.5f);
    EXPECT_EQ(pair.GetScale(TimeScaleType::BulletFly), 2);
    EXPECT_EQ(pair.GetScale(static_cast<TimeScaleType>(0)), 1);
    EXPECT_EQ(pair[0], 0.5f);
    EXPECT_EQ(pair[7], 2);
    TimeScale changed = TimeScale::one;
    EXPECT_EQ(changed.SetScale(TimeScaleType::Animation | TimeScaleType::BulletFly, 0.25f), TimeScale(0.25f, 0.25f));
    EXPECT_EQ(TimeScale(0.3f), TimeScale(0.3f, 1));
    EXPECT_EQ(TimeScale::Min(pair, TimeScale(1, 1)), TimeScale(0.5f, 1));
    EXPECT_EQ(pair * 2, TimeScale(1, 4));
    // Worked by channel: (1, 4) - (0.25, 1) = (0.75, 3).
    EXPECT_EQ(2 * pair - pair / 2, TimeScale(0.75f, 3));
    EXPECT_EQ(pair * pair + -pair, TimeScale(-0.25f, 2));
    EXPECT_EQ(pair / TimeScale(0.5f, 4), TimeScale(1, 0.5f));

    EXPECT_TRUE(TimeScale(0.1f, 0.2f) == TimeScale(0.1000005f, 0.2f));
    EXPECT_FALSE(TimeScale(0.1f, 0.2f) == TimeScale(0.100002f, 0.2f));
    EXPECT_EQ(pair.ToString(), "TimeScale(0.5:2)");
    // The bits of 0.5 and of 2 shifted by two places, with wrap-around.
    EXPECT_EQ(pair.GetHashCode(), static_cast<int32_t>(0x3F000000u ^ (0x40000000u << 2)));
    // 0.0f and -0.0f compare equal but differ in their sign bit, so hashing the raw bits would
    // give equal values different hashes.
    EXPECT_EQ(TimeScale(0.0f, 1).GetHashCode(), TimeScale(-0.0f, 1).GetHashCode());
}

TEST(TimeScale, CalcTimeAdvancesAClockInSinglePrecision) {
    const TimeScale pair(0.5f, 1);
    double prev = 10, total = 1;
    // The step is (10.5 - 10) * 0.5 = 0.25 and is added to total, while prev takes the unscaled
    // time.
    EXPECT_EQ(pair.CalcTime(10.5, TimeScaleType::Animation, prev, total), 0.25);
    EXPECT_EQ(prev, 10.5);
    EXPECT_EQ(total, 1.25);
    float delta = 0;
    pair.CalcTime(1e9 + 11.5, TimeScaleType::BulletFly, prev, total, delta);
    // The exact difference is 1000000001, which a float cannot hold; it rounds to 1000000000.
    EXPECT_EQ(delta, static_cast<float>(1e9 + 11.5 - 10.5));
}

TEST(TimeScaleList, CombinesItsEntriesOncePerFrame) {
    TimeScaleList list;
    // The first call computes, whatever its frame.
    EXPECT_EQ(list.GetScale(0, 0), TimeScale::one);
    list.Add({TimeScale(0.5f, 2), 10});
    list.Add({TimeScale(0.8f, 0.3f), 5});
    EXPECT_EQ(list.GetScale(0, 0), TimeScale::one) << "the frame's result is kept";
    // Each channel takes its own minimum: 0.5 from the first entry, 0.3 from the second. The new
    // frame number is what makes the list compute again.
    EXPECT_EQ(list.GetScale(1, 1), TimeScale(0.5f, 0.3f));
    // The entry that ended at 5 is gone. The second channel of the other is 2, but the result does
    // not rise above 1.
    EXPECT_EQ(list.GetScale(6, 2), TimeScale(0.5f, 1));
    list.Pop();
    EXPECT_EQ(list.GetScale(6, 3), TimeScale::one);
    list.Add({TimeScale(0.1f, 0.1f), 100});
    list.Clear();
    EXPECT_EQ(list.GetScale(6, 4), TimeScale::one);
    list.Dispose();
    list.Add({TimeScale(0.1f, 0.1f), 100});
    // After Dispose an added entry has no effect, even in a new frame and well before its end.
    EXPECT_EQ(list.GetScale(7, 5), TimeScale::one);
}

}  // namespace
}  // namespace keln
