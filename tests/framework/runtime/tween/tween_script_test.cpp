/*
 * Drives the tween classes from Lua: chunks build and play tweens, the C++ side moves the clock by
 * hand, and later chunks assert on the outcome. Objects that a later chunk needs are kept as Lua
 * globals, because a chunk's locals end with it. The manager is shared by the tests, so each one
 * has to run its tweens to the end or stop them, or the next test's counts would be off.
 */
#include <gmock/gmock.h>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/register_types.h"
#include "framework/runtime/tween/tween_manager.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/support/driven_frames.h"
#include "tests/support/script_check.h"

namespace keln {
namespace {

using support::RunChunk;

/// The scripts check themselves with `assert` (see runtime_script_test.cpp); a callback's failure stops the tick
/// that called it, and one that is only logged fails the test at its end.
class TweenScripts : public testing::Test {
protected:
    void SetUp() override {
        support::StartDrivenPlatform();
        RegisterRuntimeTypes();
        // Puts the manager's clock at the value that now starts from, so that the first Tick(0.5)
        // goes from 100 to 100.5 and not from wherever an earlier test left it.
        TweenManager::Tick(100);
        RunChunk(*state, "T = host.keln.utils.tween; X = T.extension; P = host.platform");
    }
    void TearDown() override {
        GlobalLogger::Release();
        support::ExpectNothingFailed(log);
    }
    void Tick(double seconds) {
        now += seconds;
        TweenManager::Tick(now);
    }

    // Declared before state, hence built first and destroyed last: what is logged while the Lua
    // state is created or destroyed falls within its lifetime.
    const support::LogCapture log;
    const std::shared_ptr<LuaState> state = LuaState::Create();
    double now = 100;
};

TEST_F(TweenScripts, ScriptsBuildPlayAndHearTweens) {
    RunChunk(*state, R"(
        seen = {}
        tween = T.TweenLite_Single.Obtain(false)
            :SetStartValue(0):SetEndValue(8):SetDuration(1)
            :OnExecute(function(v) seen[#seen + 1] = v end)
            :SetEaseType(T.EaseType.QuadEaseIn)
        tween:OnComplete(function(sender) done = sender == tween end)
        tween:Play()
        assert(tween.state == T.TweenState.STARTED and T.TweenManager.count == 1)
    )");
    // Play has already reported the start value 0. With a quadratic ease the half-way tick gives 8
    // * 0.5 * 0.5 = 2, and the second tick reaches 8 and completes the tween, which makes three
    // calls in all.
    Tick(0.5);
    Tick(0.5);
    // The angle case takes the short way round: from 350 to 10 is 20 degrees forward, so half of
    // it gives 360, not wrapped to 0 and not the plain mean of 180. For a type without an
    // interpolator, Get returns nil when its second argument is false and raises an error when
    // that is left out.
    RunChunk(*state, R"(
        assert(#seen == 3 and seen[1] == 0 and seen[2] == 2 and seen[3] == 8, table.concat(seen, ","))
        assert(done and tween.state == T.TweenState.STOPPED)
        assert(T.TweenEasingFunctions.Bounce(1) == 1 and T.TweenEasingFunctions.GetFunction(T.EaseType.QuadEaseIn)(0.5) == 0.25)
        assert(T.calc.EulerInterpolator.lerp(350, 10, 0.5) == 360)
        assert(T.calc.InterpolatorFactory.Get(P.Vector3) == T.calc.Vector3Interpolator.instance)
        assert(T.calc.InterpolatorFactory.Get(T.EaseType, false) == nil)
        local ok, message = pcall(T.calc.InterpolatorFactory.Get, T.EaseType)
        assert(not ok and message:find("There is no default interpolator defined for type 'EaseType'", 1, true), message)
    )");
}

TEST_F(TweenScripts, ATweenOfAClosedStateRunsToItsEndQuietly) {
    RunChunk(*state, R"(
        local tween = T.TweenLite_Single.Obtain(false):SetStartValue(0):SetEndValue(8):SetDuration(1)
            :OnExecute(function(v) end)
        tween:OnComplete(function() end)
        tween:Play()
    )");
    ASSERT_EQ(TweenManager::count(), 1);
    // The tween's callbacks are functions of the state closed here, yet the manager still holds
    // the tween. The two ticks add up to 1.1 seconds, past the duration of 1, so both an ordinary
    // step and the completion run without the state.
    state->Close();
    EXPECT_NO_THROW(Tick(0.5));
    EXPECT_NO_THROW(Tick(0.6));
    EXPECT_EQ(TweenManager::count(), 0);
}

TEST_F(TweenScripts, ScriptValuesTweenThroughTheScriptsOwnInterpolator) {
    // A Lua table with Add and Interpolate serves as the interpolator, which lets plain strings be
    // tweened. The second tween has none, so its Play fails before it is registered: the count of
    // 1 is the first tween alone.
    RunChunk(*state, R"(
        local words = {
            Add = function(self, a, b) return a .. b end,
            Interpolate = function(self, a, b, t) return t < 0.5 and a or b end,
        }
        tween = T.TweenLite_Object.Obtain(false):SetStartValue("dawn"):SetEndValue("dusk"):SetDuration(1)
            :SetInterpolator(words):OnExecute(function(v) last = v end)
        tween:Play()
        assert(last == "dawn")
        local bare = T.TweenLite_Object.Obtain(false)
        local ok, message = pcall(bare.Play, bare)
        assert(not ok and message:find("There is no default interpolator defined for type", 1, true), message)
        assert(bare.state == T.TweenState.STOPPED and T.TweenManager.count == 1)
    )");
    Tick(0.75);
    // The tween is only three quarters through at this point; without the Stop it would stay in
    // the shared manager and be counted by later tests.
    RunChunk(*state, "assert(last == 'dusk', tostring(last)); tween:Stop()");
}

TEST_F(TweenScripts, GroupsRecordsAndExtensionsAreReachable) {
    // The path is measured over the given points alone: (0, 0, 0) to (0, 4, 0) is 4, where
    // starting from the cube's own position (1, 0, 0) would add 1.
    RunChunk(*state, R"(
        local cube = P.SceneObject("cube")
        cube.transform.position = P.Vector3(1, 0, 0)
        move = X.TweenTransformExtentions.TweenMoveTo(cube.transform, P.Vector3(3, 0, 0))
        wait = T.TweenWait.Obtain(0.5)
        group = T.TweenGroup():SetMode(T.TweenGroupMode.Sequential):ApendTween({ wait, move })
        group:OnComplete(function() grouped = true end)
        group:Play()

        local record = T.TweenData()
        record.transform = cube.transform
        record.parameter = T.TweenParamater.ScaleY
        record.vector = P.Vector3(1, 3, 1)
        record.loopType = T.TweenWrapMode.None
        record.duration = 1
        scale = record:GetTween()
        scale:Play()
        cubeTransform = cube.transform

        local path = X.TweenTransformExtentions.TweenPath(cube.transform, { P.Vector3(0, 0, 0), P.Vector3(0, 4, 0) })
        assert(path.interpolator.totalDistance == 4)
    )");
    // Ten ticks of 0.25 make 2.5 seconds. That covers the group, whose move starts only after the
    // wait of 0.5, and the one-second scale that plays beside it.
    for (int tick = 0; tick < 10; ++tick) Tick(0.25);
    RunChunk(*state, R"(
        assert(grouped and cubeTransform.position.x == 3, tostring(cubeTransform.position))
        assert(cubeTransform.localScale.y == 3, tostring(cubeTransform.localScale))
    )");
}

}  // namespace
}  // namespace keln
