#include "framework/runtime/ticker/game_ticker.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/system_time.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "framework/runtime/ticker/ticker_center.h"
#include "platform/device/frame_time.h"
#include "tests/framework/runtime/ticker/fake_entity.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using Journal = std::vector<std::string>;

struct Step : ITicker {
    Step(Journal& j, std::string w) : journal(j), what(std::move(w)) {}
    void Tick(double) override {
        journal.push_back(what);
        if (fail) throw std::runtime_error("ticker failed");
    }
    Journal& journal;
    std::string what;
    bool fail = false;
};

class TestConfig final : public ConfigureData_Dll {};

Routine Forever(Journal* journal) {
    for (;;) {
        journal->push_back("task");
        co_yield Wait::Frame();
    }
}

/// A frame of the engine, `seconds` after the last one.
void Frame(double seconds = 1.0 / 60) { support::RunFrames(1, seconds); }

/// The loop is the process's and runs in every later frame: this gives it back as a test found it, with no callback
/// or ticker of the test's left in it, no configuration, and not paused. First in a test, so that it goes last.
struct LoopRestored {
    ~LoopRestored() {
        GameTicker::setLogicCallback({});
        GameTicker::setPostCallback({});
        GameTicker::setLateCallback({});
        GameTicker::mainThreadTicker().Clear();
        GameTicker::mainThreadSceneLife().Clear();
        GameTicker::sceneTicker().Clear();
        GameTicker::setConfig({});
        if (GameTicker::paused()) GameTicker::Resume();
        Time::setTimeScale(1);
    }
};

TEST(GameTicker, RunsItsStepsInOrderEveryFrame) {
    // The process's first start, with nothing else on the tick centre.
    support::InOwnProcess([&] {
        const LoopRestored restored;
        support::StartDrivenPlatform();
        Journal journal;
        GameTicker::Start();
        GameTicker::Start();
        EXPECT_TRUE(GameTicker::playing());
        EXPECT_EQ(TickerCenter::s_update().size(), 1);
        EXPECT_EQ(TickerCenter::s_later().size(), 1);

        GameTicker::sceneTicker().Add(std::make_shared<FakeEntity>([&] { journal.push_back("scene"); }));
        GameTicker::mainThreadTicker().Add(std::make_shared<Step>(journal, "main"));
        GameTicker::mainThreadSceneLife().Add(std::make_shared<Step>(journal, "sceneLife"));
        GameTicker::setLogicCallback([&] { journal.push_back("logic"); });
        const auto task = CoroutineTask::StartCoroutine(Forever(&journal));
        GameTicker::setPostCallback([&] {
            journal.push_back("post");
            GlobalLogger::Log("queued");
        });
        GameTicker::setLateCallback([&] { journal.push_back("late"); });
        const auto listen = [&](std::string_view message, std::string_view, LogType) {
            if (message.find("queued") != std::string_view::npos) journal.push_back("log");
        };
        const Log::Listener listener = listen;
        Log::AddListener(listener);
        journal.clear();
        CoroutineTask::BackMainThread([&] { journal.push_back("back"); });

        // The logic frames are counted for the process.
        const int64_t frames = GameTicker::frameCount();
        Frame();
        Log::RemoveListener(listener);
        EXPECT_THAT(journal,
                    testing::ElementsAre("scene", "main", "sceneLife", "logic", "task", "back", "post", "log", "late"));
        // Without a configuration: the loop's own values, and every frame a logic frame at the frame's time.
        EXPECT_EQ(GameTicker::frameRate(), 100);
        EXPECT_EQ(GameTicker::moveMaxSpeed(), 300);
        EXPECT_FLOAT_EQ(GameTicker::moveSmooth(), 0.06f);
        EXPECT_EQ(GameTicker::frameCount(), frames + 1);
        EXPECT_EQ(GameTicker::GetTime().time, SystemTime::GetTime());
        Frame();
        EXPECT_EQ(GameTicker::frameCount(), frames + 2);
        task->Cancel();
    });
}

TEST(GameTicker, AFailingTickerEndsTheRestOfThatFrameOnly) {
    const LoopRestored restored;
    support::StartDrivenPlatform();
    const support::LogCapture log;
    Journal journal;
    GameTicker::Start();
    const auto failing = std::make_shared<Step>(journal, "main");
    failing->fail = true;
    GameTicker::mainThreadTicker().Add(failing);
    GameTicker::setPostCallback([&] { journal.push_back("post"); });
    GameTicker::setLateCallback([&] { journal.push_back("late"); });
    Frame();
    EXPECT_THAT(journal, testing::ElementsAre("main", "late"));
    EXPECT_THAT(log.messages(LogType::Exception), testing::Contains(testing::HasSubstr("ticker failed")));
    failing->fail = false;
    journal.clear();
    Frame();
    EXPECT_THAT(journal, testing::ElementsAre("main", "post", "late"));
}

/// A frame, and the logic frames it made with their logic times.
struct Gate {
    std::vector<double> logicTimes;
    int64_t Run(double seconds) {
        const int64_t before = GameTicker::frameCount();
        Frame(seconds);
        return GameTicker::frameCount() - before;
    }
};

TEST(GameTicker, TheLogicGateAtRate20KeepsToItsGridThroughAHitchAndAPause) {
    // The grid starts at the process's first unpaused tick.
    support::InOwnProcess([&] {
        const LoopRestored restored;
        support::StartDrivenPlatform();
        const Ref<TestConfig> config = Create<TestConfig>();
        config->logicFrameRate = 20;
        config->Init();
        GameTicker::Start();
        Gate gate;
        int posts = 0;
        GameTicker::setLogicCallback([&] { gate.logicTimes.push_back(GameTicker::GetTime().time); });
        GameTicker::setPostCallback([&] { ++posts; });

        // The first tick only starts the grid.
        EXPECT_EQ(gate.Run(1.0 / 60), 0);
        const double start = GameTicker::s_logic_time();
        EXPECT_EQ(start, SystemTime::GetTime());
        EXPECT_FLOAT_EQ(GameTicker::s_interval(), 0.05f);

        // A steady 60 frames a second: one logic frame in three, each exactly one interval on.
        for (int frame = 0; frame < 60; ++frame) gate.Run(1.0 / 60);
        ASSERT_GE(gate.logicTimes.size(), 19u);
        ASSERT_LE(gate.logicTimes.size(), 20u);
        double previous = start;
        for (const double time : gate.logicTimes) {
            EXPECT_NEAR(time - previous, 0.05, 1e-6);
            previous = time;
        }

        // A hitch 0.26 s after the last logic time: one logic frame, five intervals on.
        const double beforeHitch = GameTicker::s_logic_time();
        const double sinceLogic = SystemTime::GetTime() - beforeHitch;
        EXPECT_EQ(gate.Run(0.26 - sinceLogic), 1);
        EXPECT_NEAR(GameTicker::s_logic_time() - beforeHitch, 0.25, 1e-6);

        // Paused: no logic, the time stands, everything else runs.
        GameTicker::Pause();
        EXPECT_EQ(GameTicker::timeScale(), 0.05f);
        const double frozen = GameTicker::GetTime().time;
        const int64_t count = GameTicker::frameCount();
        const int postsBefore = posts;
        for (int frame = 0; frame < 30; ++frame) gate.Run(1.0 / 60);
        EXPECT_EQ(GameTicker::frameCount(), count);
        EXPECT_EQ(GameTicker::GetTime().time, frozen);
        EXPECT_EQ(posts, postsBefore + 30);
        EXPECT_EQ(Time::timeScale(), 0);

        // Resumed: the first due frame covers the whole pause with one callback.
        GameTicker::Resume();
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(gate.Run(1.0 / 60), 1);
        EXPECT_NEAR(GameTicker::s_logic_time() - frozen, 0.5, 1e-6);
    });
}

TEST(GameTicker, SettingPausedDirectlyLeavesTheEngineAlone) {
    const LoopRestored restored;
    support::StartDrivenPlatform();
    GameTicker::Start();
    Frame();
    GameTicker::setPaused(true);
    const int64_t count = GameTicker::frameCount();
    Frame();
    EXPECT_EQ(GameTicker::frameCount(), count);
    EXPECT_EQ(Time::timeScale(), 1);
    GameTicker::Pause();
    EXPECT_EQ(Time::timeScale(), 1) << "already paused";
    GameTicker::Resume();
    EXPECT_EQ(Time::timeScale(), 1);
    Frame();
    EXPECT_EQ(GameTicker::frameCount(), count + 1);
}

TEST(GameTicker, RatesOfZeroAndThirty) {
    // The gate's grid is the process's, from its first tick.
    support::InOwnProcess([&] {
        const LoopRestored restored;
        support::StartDrivenPlatform();
        const Ref<TestConfig> config = Create<TestConfig>();
        config->Init();
        EXPECT_EQ(GameTicker::moveMaxSpeed(), 100) << "the asset's own default";
        EXPECT_EQ(GameTicker::bulletMaxSpeed(), 300);
        GameTicker::Start();
        for (const int32_t rate : {0, -5}) {
            config->logicFrameRate = rate;
            const int64_t count = GameTicker::frameCount();
            for (int frame = 0; frame < 10; ++frame) Frame(1);
            EXPECT_EQ(GameTicker::frameCount(), count) << rate;
        }
        config->logicFrameRate = 30;
        const int64_t count = GameTicker::frameCount();
        for (int frame = 0; frame < 10; ++frame) Frame(0.001);
        EXPECT_EQ(GameTicker::frameCount(), count + 10);
        // A destroyed configuration is none.
        DestroyImmediate(config);
        EXPECT_EQ(GameTicker::frameRate(), 100);
    });
}

TEST(FpsCalculate, AveragesEightSamplesAndRestartsAfterAGap) {
    support::StartDrivenPlatform();
    FpsCalculate meter;
    Clock::Advance(100);
    // The first look is after a gap of more than 50 s: the window restarts.
    EXPECT_EQ(meter.MoveNext(), 0);
    for (int frame = 0; frame < 30; ++frame) {
        Clock::Advance(1.0 / 30);
        meter.MoveNext();
    }
    // One sample of about 30 frames a second, averaged with seven zeros.
    EXPECT_NEAR(meter.MoveNext(), 30.0 / 8, 0.5);
}

TEST(GameTicker, AnIdleTickAllocatesNothing) {
    const LoopRestored restored;
    support::StartDrivenPlatform();
    GameTicker::Start();
    static Journal journal;
    GameTicker::mainThreadTicker().Add(std::make_shared<Step>(journal, "main"));
    GameTicker::mainThreadTicker().Remove(0);
    TickerCenter::tick();
    TickerCenter::lateTick();
    const support::AllocationCounter allocations;
    for (int frame = 0; frame < 100; ++frame) {
        Clock::Advance(1.0 / 60);
        TickerCenter::tick();
        TickerCenter::lateTick();
    }
    EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
}  // namespace keln
