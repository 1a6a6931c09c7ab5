/*
 * Checks the clock on system time and on driven time, and the frame times derived from it. A frame
 * is played by advancing the clock, beginning the frame and then taking fixed steps until none is
 * due. Clock and time scale belong to the process, so tests that need them untouched run in a
 * child process.
 */
#include "platform/device/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "platform/core/error.h"
#include "platform/device/frame_time.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/relaunch.h"
#include "tests/support/test_process.h"

namespace platform {
namespace {

/// Returns the number of fixed steps.
int RunFrame(double length) {
    Clock::Advance(length);
    Time::BeginFrame();
    int steps = 0;
    while (Time::TakeFixedStep()) ++steps;
    return steps;
}

TEST(Clock, FollowsTheSystemUntilItIsDriven) {
    // The test program drives its clocks from the start, so the system's are met in a process of their own.
    if (!std::getenv(support::TestProcess::kSystemClocks)) {
        // The child runs this same test with the variable set, and so gets past this branch.
        EXPECT_EQ(support::RunChild("Clock.FollowsTheSystemUntilItIsDriven",
                                    std::string(support::TestProcess::kSystemClocks) + "=1"),
                  0);
        return;
    }
    // POSIX counts zones westwards, so "ICT-7" is seven hours ahead of UTC. tzset makes the C
    // library read the new value.
    setenv("TZ", "ICT-7", 1);
    tzset();
    EXPECT_NEAR(Clock::utcSeconds(), static_cast<double>(std::time(nullptr)), 60);
    EXPECT_EQ(Clock::zoneOffset(), 7 * 3600);
    EXPECT_THROW(Clock::Advance(1), InvalidOperationError);

    const double before = Clock::realTime();
    // 1000 seconds are 16 minutes 40; an hour less falls on the last day of 1969.
    Clock::Drive(1000, -3600);
    EXPECT_GE(Clock::realTime(), before);
    EXPECT_EQ(Clock::utcSeconds(), 1000);
    EXPECT_EQ(Clock::utcNow().ToString(), "01/01/1970 00:16:40");
    EXPECT_EQ(Clock::localNow().ToString(), "12/31/1969 23:16:40");
}

TEST(Clock, DrivenStepsAddUpExactlyAndSettingTheDateLeavesRealTimeAlone) {
    using std::chrono::seconds;
    const auto start = Clock::elapsed();
    Clock::Drive(1'700'000'000.25);
    // Ten times 0.1 summed in doubles falls just short of 1, so the exact comparison below fails
    // if such errors pile up.
    for (int i = 0; i < 10; ++i) Clock::Advance(0.1);
    EXPECT_EQ(Clock::elapsed() - start, seconds(1));
    EXPECT_EQ(Clock::utcSeconds(), 1'700'000'001.25);

    Clock::Drive(5);
    EXPECT_EQ(Clock::elapsed() - start, seconds(1));
    EXPECT_THROW(Clock::Advance(-1), OutOfRangeError);
    // NAN is not less than 0, so a plain check for negative lengths would let it through.
    EXPECT_THROW(Clock::Advance(NAN), OutOfRangeError);
}

TEST(Time, ScalesAndCapsTheFrameButNotTheUnscaledClocks) {
    // The clocks count from the process's first frame, and the time scale is the process's.
    support::InOwnProcess(support::TestProcess::paths(), [] {
        struct Frame {
            float scale;
            double length;
            float delta;
            int fixedSteps;
        };
        Clock::Drive(0);
        // The first frame has no predecessor: its 7 seconds count neither as delta nor in the
        // totals below.
        EXPECT_EQ(RunFrame(7), 0);
        EXPECT_EQ(Time::unscaledDeltaTime(), 0);

        // A fixed step is 0.02 s. The first two frames make one step together; 0.2 s at half speed
        // is 0.1 s, or 5 steps; 10 s at double speed is cut to 1/3 s, which holds 16.
        for (const Frame& frame : {Frame{1, 0.01, 0.01f, 0}, Frame{1, 0.01, 0.01f, 1}, Frame{0.5, 0.2, 0.1f, 5},
                                   Frame{0, 1, 0, 0}, Frame{2, 10, 1.f / 3, 16}}) {
            Time::setTimeScale(frame.scale);
            EXPECT_EQ(RunFrame(frame.length), frame.fixedSteps);
            EXPECT_EQ(Time::deltaTime(), frame.delta);
            EXPECT_EQ(Time::unscaledDeltaTime(), static_cast<float>(frame.length));
        }
        EXPECT_EQ(Time::frameCount(), 6);
        EXPECT_NEAR(Time::time(), 0.12 + 1.0 / 3, 1e-9);
        EXPECT_EQ(Time::unscaledTime(), 11.22);

        for (const float scale : {-0.1f, NAN, INFINITY}) EXPECT_THROW(Time::setTimeScale(scale), OutOfRangeError);
        EXPECT_EQ(Time::timeScale(), 2);
    });
}

TEST(Time, FramesOfOneFixedStepNeverDriftAndAllocateNothing) {
    Clock::Drive(0);
    Time::BeginFrame();
    // Whatever steps the frames before left due are taken first.
    while (Time::TakeFixedStep()) {
    }
    const support::AllocationCounter allocations;
    // An error that grew with the frames would sooner or later give a frame with no step or with
    // two.
    for (int frame = 0; frame < 100'000; ++frame) ASSERT_EQ(RunFrame(0.02), 1) << frame;
    EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
}  // namespace platform
