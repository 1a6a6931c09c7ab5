/*
 * Checks when a behaviour's routines run, wait and end. Most tests start CountSteps on a probe,
 * run whole frames and read the Count it fills: `steps` tells how far it got, `released` whether
 * its locals have been destroyed. A Count belongs to the test function while the routine holds a
 * plain pointer to it, so a routine must have ended before its Count goes out of scope. Tests
 * therefore stop what may still be running, or end it through what they do to its owner.
 */
#include "platform/core/error.h"
#include "platform/core/scope_exit.h"
#include "platform/device/frame_time.h"
#include "tests/platform/scene/scene_fixture.h"

namespace platform::scene_test {
namespace {

using testing::ElementsAre;
using BehaviourRoutines = SceneTest;

struct Download : Operation {
    bool done = false;
    bool isDone() const override { return done; }
};

struct Count {
    int steps = 0;
    bool released = false;
};

/// Calls `action` in every step after the first.
Routine CountSteps(Count* count, Action action = {}) {
    // Runs when the coroutine's locals are destroyed, whether the body threw or the routine was
    // stopped while suspended.
    const ScopeExit release([count] { count->released = true; });
    // The count goes up only after `action` returns: an action called in the second step still
    // reads 1, and one that throws leaves it there.
    for (count->steps = 1;; ++count->steps) {
        co_yield Wait::Frame();
        action();
    }
}

Routine Await(Wait wait) { co_yield wait; }
// A plain co_await of a routine ignores its waits, so the one-second wait below is over after one
// frame. WithWaits passes them on, through two levels as well.
Routine DroppingWaits(Routine inner) { co_await inner; }
Routine KeepingWaits(Routine inner) { co_await WithWaits(inner); }

TEST_F(BehaviourRoutines, EachWaitEndsOnItsOwnClock) {
    const Ref<Probe> owner = AddProbe("a");
    const auto download = std::make_shared<Download>();
    const ScopeExit restoreScale([scale = Time::timeScale()] { Time::setTimeScale(scale); });
    // Frames of 0.25 s at half speed add 0.125 s of scaled time, so Seconds(1) takes 1 / 0.125 = 8
    // frames and RealSeconds(1) takes 1 / 0.25 = 4. Zero or NaN seconds still last one frame.
    Time::setTimeScale(0.5f);
    const std::pair<Routine, int> cases[] = {
        {Await(Wait::Frame()), 1},
        {Await(Wait::Seconds(0)), 1},
        {Await(Wait::Seconds(NAN)), 1},
        {Await(Wait::Seconds(1)), 8},
        {Await(Wait::RealSeconds(1)), 4},
        {Await(Wait::Until(download)), 6},
        {DroppingWaits(Await(Wait::Seconds(1))), 1},
        {KeepingWaits(KeepingWaits(Await(Wait::Seconds(1)))), 8},
    };
    for (const auto& [routine, lastFrame] : cases) owner->StartRoutine(routine);
    for (int frame = 1; frame <= 8; ++frame) {
        download->done = frame >= 6;
        support::RunFrames(1, 0.25);
        for (size_t index = 0; index < std::size(cases); ++index) {
            // Compared in each frame, so an end that comes too early fails just like one that
            // comes too late.
            EXPECT_EQ(cases[index].first.isDone(), frame >= cases[index].second)
                << "case " << index << ", frame " << frame;
        }
    }
}

TEST_F(BehaviourRoutines, TheFirstStepIsAtOnceAndTheSecondInTheNextFrame) {
    const Ref<Probe> owner = AddProbe("a");
    Count count;
    owner->reactions["start"] = [&] {
        owner->StartRoutine(CountSteps(&count));
        EXPECT_EQ(count.steps, 1);
    };
    RunFrame();
    EXPECT_EQ(count.steps, 1);
    RunFrame();
    EXPECT_EQ(count.steps, 2);
    owner->StopAllRoutines();
}

TEST_F(BehaviourRoutines, TheySurviveDisablingButNothingElse) {
    using Change = void (*)(Ref<Probe>, Routine);
    const std::pair<Change, bool> cases[] = {
        {[](Ref<Probe> owner, Routine) { owner->setEnabled(false); }, true},
        {[](Ref<Probe>, Routine routine) { routine.Stop(); }, false},
        {[](Ref<Probe> owner, Routine) { owner->StopAllRoutines(); }, false},
        {[](Ref<Probe> owner, Routine) { DestroyImmediate(owner); }, false},
        {[](Ref<Probe> owner, Routine) { DestroyImmediate(owner->transform()->root()); }, false},
        {[](Ref<Probe> owner, Routine) {
             // Ending is final: switching the root on again does not resume the routine.
             owner->transform()->root()->sceneObject()->SetActive(false);
             owner->transform()->root()->sceneObject()->SetActive(true);
         },
         false},
    };
    // Changed from outside, a routine that ends is released at once, after one step. From inside,
    // it runs on to its next co_yield, which makes 2 steps, and is released then. A survivor takes
    // its first step and one more in each of the two frames: 1 + 2 = 3.
    for (const bool fromInside : {false, true}) {
        for (const auto& [change, survives] : cases) {
            const Ref<Probe> owner = AddProbe("owner", AddProbe("top"));
            Count count;
            Routine routine;
            const Action act = [&, change = change] {
                change(owner, routine);
                EXPECT_EQ(count.released, !survives && !fromInside);  // a running frame is left alone
            };
            // `act` refers to `routine` before it is assigned. That works because the first step,
            // which runs inside StartRoutine, calls no action.
            routine = owner->StartRoutine(CountSteps(&count, fromInside ? act : nullptr));
            if (!fromInside) act();
            RunFrame();
            RunFrame();
            EXPECT_EQ(count.released, !survives);
            EXPECT_EQ(count.steps, survives ? 3 : fromInside ? 2 : 1);
            routine.Stop();
        }
    }
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

TEST_F(BehaviourRoutines, AFailureIsLoggedAndEndsOnlyThatRoutine) {
    const Ref<Probe> owner = AddProbe("a");
    Count failing, healthy, refused;
    const Action fail = [] { throw Error("lost"); };
    owner->StartRoutine(CountSteps(&failing, fail));
    owner->StartRoutine(CountSteps(&healthy));
    support::RunFrames(2);
    EXPECT_TRUE(failing.released);
    EXPECT_EQ(healthy.steps, 3);
    EXPECT_THAT(log.messages(LogType::Exception), ElementsAre("lost"));

    owner->sceneObject()->SetActive(false);
    // The refused routine's body is never entered, so its count stays 0.
    EXPECT_FALSE(owner->StartRoutine(CountSteps(&refused)));
    EXPECT_EQ(refused.steps, 0);
    EXPECT_THAT(log.messages(LogType::Error), ElementsAre("A routine cannot start on a, which is inactive"));
}

TEST_F(BehaviourRoutines, AStepMayStartManyMore) {
    const Ref<Probe> owner = AddProbe("a");
    Count starter;
    // Sized once and not changed afterwards, since the routines keep pointers to its elements.
    std::vector<Count> started(100);
    const Action start = [&] {
        // `steps` is 1 only in the first call, so the hundred are started once, in frame 1. They
        // take their second step in frame 2, when the starter reaches 3.
        if (starter.steps > 1) return;
        for (Count& count : started) owner->StartRoutine(CountSteps(&count));
    };
    owner->StartRoutine(CountSteps(&starter, start));
    support::RunFrames(2);
    owner->StopAllRoutines();
    EXPECT_EQ(starter.steps, 3);
    EXPECT_TRUE(std::ranges::all_of(started, [](Count count) { return count.steps == 2 && count.released; }));
}

}  // namespace
}  // namespace platform::scene_test
