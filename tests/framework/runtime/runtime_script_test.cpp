/*
 * Lets Lua scripts use the runtime types and check the results themselves. A chunk sets up tables
 * and callbacks as globals, C++ runs frames or a task pass, and a second chunk in the same state
 * checks what the callbacks did. The game loop is shared by the process, so the tests take their
 * tickers and callbacks out again at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <optional>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/register_types.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/support/driven_frames.h"
#include "tests/support/script_check.h"

namespace keln {
namespace {

using support::RunChunk;

/// The scripts check themselves with `assert`: in a chunk the failure reaches the test at once, in a callback that a
/// frame calls it is logged, and the test's end turns that into a failure.
class RuntimeScripts : public testing::Test {
protected:
    void SetUp() override {
        support::StartDrivenPlatform();
        RegisterRuntimeTypes();
    }
    // The log is released before it is judged, or a failure that a callback logged in the last
    // frame could be missed.
    void TearDown() override {
        GlobalLogger::Release();
        if (log) support::ExpectNothingFailed(*log);
    }

    // Optional so that a test can drop it; TearDown then has nothing to judge.
    std::optional<support::LogCapture> log{std::in_place};
    // Made together with the fixture, before SetUp registers the types, and the chunks still find
    // them under host.keln.
    const std::shared_ptr<LuaState> state = LuaState::Create();
};

TEST_F(RuntimeScripts, AWrongResultInTheScriptFailsTheTest) {
    // This test fails on purpose, and judges its own capture.
    log.reset();
    // The macro wants exactly one non-fatal failure with this text. The second case passes a
    // string where Execute takes a time, and its error has to name the chunk and the line.
    EXPECT_NONFATAL_FAILURE(RunChunk(*state, "assert(1 + 1 == 3, 'one and one')"), "one and one");
    EXPECT_NONFATAL_FAILURE(RunChunk(*state, "host.keln.TickerHeap(0.5):Execute('late')"), "test:1:");

    const support::LogCapture late;
    // The time of a frame is not below 0, so the assertion fails when the frame calls Tick, not
    // while this chunk runs. The table is a global because Remove needs the same one.
    RunChunk(*state, R"(
        host.keln.GameTicker.Start()
        checking = { Tick = function(self, now) assert(now < 0, 'checked in a callback') end }
        host.keln.GameTicker.mainThreadTicker:Add(checking)
    )");
    // The failure does not stop the frame; it ends up in the log.
    support::RunFrames(1);
    RunChunk(*state, "assert(host.keln.GameTicker.mainThreadTicker:Remove(checking))");
    GlobalLogger::Release();
    EXPECT_NONFATAL_FAILURE(support::ExpectNothingFailed(late), "checked in a callback");
}

TEST_F(RuntimeScripts, ATableTicksInAHeapAndTheTasksAreReachable) {
    // The heap has an interval of 0.5. Execute(10) ticks nothing and sets the start, and
    // Execute(10.6) ticks once with the due time 10 + 0.5 = 10.5 instead of the time passed in. A
    // table that is already in the heap is refused. The isRunning flag belongs to the process, so
    // the script restores it.
    RunChunk(*state, R"(
        local K = host.keln
        local heap = K.TickerHeap(0.5)
        local seen = {}
        local ticker = { Tick = function(self, now) seen[#seen + 1] = now end }
        assert(heap:Add(ticker) and not heap:Add(ticker) and heap.size == 1)
        heap:Execute(10)
        heap:Execute(10.6)
        assert(#seen == 1 and seen[1] == 10.5)
        local visited = 0
        heap:Foreach(function(slot) visited = visited + 1 end)
        assert(visited == 1)
        assert(heap:Contains(ticker) and heap:Remove(ticker) and heap.size == 0)

        local cache = K.InvalidateCache(K.InvalidateType.Style | K.InvalidateType.Data)
        assert(cache:Contains(K.InvalidateType.Data) and not cache:Contains(K.InvalidateType.Size))
        assert(tostring(cache) == "Style, Data")
        assert(K.ThreadSystem.isMainThread and K.ThreadSystem.THREAD_COUNT == 7)
        local running = K.ThreadSystem.isRunning
        K.ThreadSystem.isRunning = not running
        assert(K.ThreadSystem.isRunning == not running)
        K.ThreadSystem.isRunning = running
        K.CoroutineTask.BackMainThread(function() handedBack = true end)
    )");
    // BackMainThread just queues the function; this pass runs it.
    CoroutineTask::Update();
    RunChunk(*state, "assert(handedBack)");
}

TEST_F(RuntimeScripts, ScriptsFillTheGameLoopAndReadTheTimeScales) {
    // CalcTime gets the time now, the previous time and the total: 10.5 - 10 = 0.5 s, scaled by
    // 0.5, gives a delta of 0.25, and the total grows from 0 to 0.25. The frame count is stored as
    // a base, since earlier tests may have raised it.
    RunChunk(*state, R"lua(
        local K = host.keln
        K.GameTicker.Start()
        logic, late = 0, 0
        K.GameTicker.logicCallback = function() logic = logic + 1 end
        K.GameTicker.lateCallback = function() late = late + 1 end
        ticks = 0
        counting = { Tick = function(self, now) ticks = ticks + 1 end }
        K.GameTicker.mainThreadTicker:Add(counting)
        assert(K.GameTicker.frameRate == 100 and K.GameTicker.moveMaxSpeed == 300)
        -- The logic frames are counted for the process.
        frames = K.GameTicker.GetTime().frame

        local pair = K.TimeScale(0.5, 2)
        assert(pair:GetScale(K.TimeScaleType.Animation) == 0.5 and tostring(pair) == "TimeScale(0.5:2)")
        local delta, prev, total = pair:CalcTime(10.5, K.TimeScaleType.Animation, 10, 0)
        assert(delta == 0.25 and prev == 10.5 and total == 0.25)
        assert(K.PropertyData.Key2Id("none") == -1)
    )lua");
    support::RunFrames(3);
    // Three frames call each callback and the ticker three times. They are removed afterwards
    // because GameTicker would go on calling them in the frames of later tests.
    RunChunk(*state, R"lua(
        local K = host.keln
        assert(logic == 3 and late == 3 and ticks == 3, logic .. " " .. late .. " " .. ticks)
        assert(K.GameTicker.GetTime().frame == frames + 3)
        K.GameTicker.logicCallback, K.GameTicker.lateCallback = nil, nil
        assert(K.GameTicker.mainThreadTicker:Remove(counting))
    )lua");
}

}  // namespace
}  // namespace keln
