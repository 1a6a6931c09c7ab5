/*
 * Pins down when coroutine tasks take their steps: the first inside StartCoroutine, the later ones
 * one for each Update, with cancelling, owners and exceptions cutting them short. Actions handed
 * back to the main thread run in Update as well. The list of tasks is static, so a test that
 * leaves a task unfinished cancels it before it returns. The rest covers task sequences,
 * invalidation flags, cached waits and the time watcher.
 */
#include "framework/runtime/tasks/coroutine_task.h"

#include <gmock/gmock.h>

#include <stdexcept>

#include "framework/runtime/tasks/invalidate.h"
#include "framework/runtime/tasks/task_sequence.h"
#include "framework/runtime/tasks/time_watcher.h"
#include "framework/runtime/tasks/wait_cache.h"
#include "platform/device/frame_time.h"
#include "platform/scene/scene_object.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace keln {
namespace {

/// Counts its steps and yields `length` times.
Routine Counting(int* steps, int length) {
    for (int step = 0; step < length; ++step) {
        ++*steps;
        co_yield Wait::Frame();
    }
    // The step after the last yield, so a full run counts length + 1 steps: 1 for a length of 0, 3
    // for a length of 2.
    ++*steps;
}

Routine Throwing(int* steps, int after) {
    for (int step = 0; step < after; ++step) {
        ++*steps;
        co_yield Wait::Frame();
    }
    // Reached in step after + 1: with 0 the very first step throws, with 1 the first resume does.
    throw std::runtime_error("broken step");
}

TEST(CoroutineTask, TheFirstStepRunsAtOnceAndAFinishedRoutineIsNotListed) {
    int steps = 0;
    // The routine ends in its first step, so there is no task to return and callers have to expect
    // null.
    EXPECT_EQ(CoroutineTask::StartCoroutine(Counting(&steps, 0)), nullptr);
    EXPECT_EQ(steps, 1);

    // The count goes from 1 to 2 at the start, and the next two passes bring it to 4 and end the
    // task. The third pass adds nothing.
    const auto task = CoroutineTask::StartCoroutine(Counting(&steps, 2));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(steps, 2);
    CoroutineTask::Update();
    EXPECT_FALSE(task->isDone());
    CoroutineTask::Update();
    EXPECT_TRUE(task->isDone());
    CoroutineTask::Update();
    EXPECT_EQ(steps, 4);

    // A null routine is listed and stays until it is cancelled.
    const auto idle = CoroutineTask::StartCoroutine(Routine());
    ASSERT_NE(idle, nullptr);
    CoroutineTask::Update();
    EXPECT_FALSE(idle->isDone());
    idle->Cancel();
    CoroutineTask::Update();
    EXPECT_TRUE(idle->isDone());
}

TEST(CoroutineTask, AThrowingFirstStepReachesTheCaller) {
    int steps = 0;
    EXPECT_THROW(CoroutineTask::StartCoroutine(Throwing(&steps, 0)), std::runtime_error);
    // Must not throw: a routine that failed in its first step was not listed.
    CoroutineTask::Update();
}

TEST(CoroutineTask, EndsWithItsOwnerUnlessTheOwnerWasAlreadyGone) {
    support::StartDrivenPlatform();
    const Ref<SceneObject> owner = SceneObject::Create("owner");
    const Ref<SceneObject> gone = SceneObject::Create("gone");
    // Destroyed before the start, so this owner counts as none and its task runs to the end: 3
    // steps for a length of 2. The other owner dies after the first pass, which leaves its task at
    // 2 steps.
    DestroyImmediate(gone);
    int owned = 0, orphan = 0;
    const auto task = CoroutineTask::StartCoroutine(owner, Counting(&owned, 10));
    const auto free = CoroutineTask::StartCoroutine(gone, Counting(&orphan, 2));
    CoroutineTask::Update();
    DestroyImmediate(owner);
    CoroutineTask::Update();
    CoroutineTask::Update();
    EXPECT_EQ(owned, 2);
    EXPECT_TRUE(task->isDone());
    EXPECT_EQ(orphan, 3);
    EXPECT_TRUE(free->isDone());
}

TEST(CoroutineTask, StopCoroutineEndsOneLifeMode) {
    int scene = 0, longLife = 0;
    const auto sceneTask = CoroutineTask::StartCoroutine(Counting(&scene, 10), LifeMode::SceneLife);
    const auto longTask = CoroutineTask::StartCoroutine(Counting(&longLife, 10));
    // Ends the scene task before its next step, so it stays at 1. The other was started with the
    // default mode and goes on to 2.
    CoroutineTask::StopCoroutine(LifeMode::SceneLife);
    CoroutineTask::Update();
    EXPECT_TRUE(sceneTask->isDone());
    EXPECT_FALSE(longTask->isDone());
    EXPECT_EQ(scene, 1);
    EXPECT_EQ(longLife, 2);
    // Without this the task would go on stepping in the passes of later tests, through a pointer
    // to a local that is gone.
    longTask->Cancel();
}

Routine Outer(int* outer, int* inner) {
    for (int step = 0; step < 3; ++step) {
        ++*outer;
        // Yielded, not awaited: the task does not wait for it.
        co_yield Wait::Seconds(100);
    }
    (void)inner;
}

TEST(CoroutineTask, YieldedWaitsAreNotWaitedFor) {
    int outer = 0;
    // The first step runs at the start and two more in the passes, then the third pass finishes
    // the loop. No clock is advanced, so a real wait of 100 s would leave the count at 1.
    const auto task = CoroutineTask::StartCoroutine(Outer(&outer, nullptr));
    CoroutineTask::Update();
    CoroutineTask::Update();
    CoroutineTask::Update();
    EXPECT_EQ(outer, 3);
    EXPECT_TRUE(task->isDone());
}

Routine Starter(int* started, std::shared_ptr<CoroutineTask>* child) {
    // Moves the start of the child out of StartCoroutine and into the pass.
    co_yield Wait::Frame();
    *child = CoroutineTask::StartCoroutine(Counting(started, 10));
    co_yield Wait::Frame();
}

TEST(CoroutineTask, ATaskStartedDuringThePassIsSteppedTwiceInIt) {
    int started = 0;
    std::shared_ptr<CoroutineTask> child;
    CoroutineTask::StartCoroutine(Starter(&started, &child));
    CoroutineTask::Update();
    // One step comes from StartCoroutine itself. The second comes from the same pass, which still
    // reaches the task that was added to the list.
    EXPECT_EQ(started, 2);
    child->Cancel();
}

Routine CancelsItself(std::shared_ptr<CoroutineTask>* self, int* steps) {
    for (;;) {
        ++*steps;
        // Null in the first step, because StartCoroutine has not returned yet. The second step is
        // the one that cancels.
        if (*self) (*self)->Cancel();
        co_yield Wait::Frame();
    }
}

TEST(CoroutineTask, ATaskMayCancelItselfInItsStep) {
    int steps = 0;
    std::shared_ptr<CoroutineTask> self;
    self = CoroutineTask::StartCoroutine(CancelsItself(&self, &steps));
    CoroutineTask::Update();
    CoroutineTask::Update();
    // The loop has no end of its own, so the count stays at 2 just because the cancelled task is
    // not resumed by the second pass.
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(self->isDone());
}

Routine Nesting(int* steps) {
    for (;;) {
        ++*steps;
        // A frame step from inside a step must not resume this routine again.
        CoroutineTask::Update();
        co_yield Wait::Frame();
    }
}

TEST(CoroutineTask, AFrameStepInsideAStepLeavesTheRunningRoutineAlone) {
    int steps = 0;
    const auto task = CoroutineTask::StartCoroutine(Nesting(&steps));
    CoroutineTask::Update();
    // One step at the start and one in the pass, each with a pass nested inside it. Resuming a
    // coroutine that is already running is undefined behaviour, so the nested pass has to skip it.
    EXPECT_EQ(steps, 2);
    task->Cancel();
    CoroutineTask::Update();
}

TEST(CoroutineTask, AThrowingStepEndsThePassAndTheRestRunNextFrame) {
    int failing = 0, later = 0;
    bool handedBack = false;
    // Started before the good task and therefore stepped first. It yields once and throws in the
    // pass.
    const auto bad = CoroutineTask::StartCoroutine(Throwing(&failing, 1));
    const auto good = CoroutineTask::StartCoroutine(Counting(&later, 10));
    CoroutineTask::BackMainThread([&] { handedBack = true; });
    EXPECT_THROW(CoroutineTask::Update(), std::runtime_error);
    EXPECT_TRUE(bad->isDone());
    // Still the step from its start: the exception left Update before this task and the queued
    // action were reached. The next pass makes up for both.
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(handedBack);
    CoroutineTask::Update();
    EXPECT_EQ(later, 2);
    EXPECT_TRUE(handedBack);
    good->Cancel();
}

TEST(CoroutineTask, ActionsBehindAThrowingOneRunNextFrameBeforeNewerOnes) {
    std::vector<int> ran;
    CoroutineTask::BackMainThread([&] { ran.push_back(1); });
    CoroutineTask::BackMainThread([&] { throw std::runtime_error("broken action"); });
    CoroutineTask::BackMainThread([&] { ran.push_back(3); });
    EXPECT_THROW(CoroutineTask::Update(), std::runtime_error);
    EXPECT_THAT(ran, testing::ElementsAre(1));
    CoroutineTask::BackMainThread([&] { ran.push_back(4); });
    // Action 3 was left behind the throwing one and runs ahead of the newer 4. The throwing action
    // is not tried again, or this call would throw too.
    CoroutineTask::Update();
    EXPECT_THAT(ran, testing::ElementsAre(1, 3, 4));
    CoroutineTask::Update();
    EXPECT_THAT(ran, testing::ElementsAre(1, 3, 4));
}

TEST(CoroutineTask, DelayCountsUnscaledSeconds) {
    support::StartDrivenPlatform();
    support::RunFrames(1);
    // A delay of 0 ends in its first step, so no task is returned.
    EXPECT_EQ(CoroutineTask::StartCoroutine(CoroutineTask::Delay(0)), nullptr);
    // If the delay followed scaled time, 0.1 s frames would count 0.025 s each and the task would
    // need about 40 of them.
    Time::setTimeScale(0.25f);
    const auto task = CoroutineTask::StartCoroutine(CoroutineTask::Delay(1));
    ASSERT_NE(task, nullptr);
    int frames = 0;
    // The cap lets the test fail on the frame count instead of looping forever.
    while (!task->isDone() && frames < 100) {
        support::RunFrames(1, 0.1);
        CoroutineTask::Update();
        ++frames;
    }
    // Ten frames of 0.1 s make a second whatever the scale; float steps may need one more.
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 11);
    // The scale is global and would slow the tests that follow.
    Time::setTimeScale(1);
}

struct Step : ISubTask<std::vector<std::string>> {
    Step(std::string n, int l) : name(std::move(n)), length(l) {}
    void Enter(std::vector<std::string>& ctx) override {
        ctx.push_back("enter " + name);
        // Set on entering instead of in the constructor, so a step that is entered again runs its
        // full length.
        left = length;
    }
    bool MoveNext(std::vector<std::string>& ctx) override {
        ctx.push_back("step " + name);
        // True while more steps are left: a length of 1 ends in its first step, a length of 2
        // gives true and then false.
        return --left > 0;
    }
    std::string ToString() const override { return name; }
    std::string name;
    int length;
    int left = 0;
};

TEST(TaskSequence, AChildThatEndsHandsOverWithinTheSameCall) {
    TaskSequence<std::vector<std::string>> sequence;
    sequence.Add(std::make_shared<Step>("a", 1))
        .Add(std::make_shared<Step>("b", 1))
        .Add(std::make_shared<Step>("c", 2));
    std::vector<std::string> log;
    sequence.Enter(log);
    // The steps a and b end at once, and each hands over to the next within this call. It returns
    // with c, which has one more step to go.
    EXPECT_TRUE(sequence.MoveNext(log));
    EXPECT_THAT(log, testing::ElementsAre("enter a", "step a", "enter b", "step b", "enter c", "step c"));
    EXPECT_EQ(sequence.GetIndex(), 2);
    // The current child is the one marked ok; the finished ones carry no mark.
    EXPECT_THAT(sequence.ToString(), testing::EndsWith("0 : a \r\n1 : b \r\n2 : c \t ok \r\n"));
    EXPECT_FALSE(sequence.MoveNext(log));
    EXPECT_EQ(sequence.GetCurrent(), nullptr);
    // Moving a finished sequence is allowed and keeps returning false.
    EXPECT_FALSE(sequence.MoveNext(log));
}

TEST(InvalidateCache, MarksAndNamesFlags) {
    InvalidateCache cache(InvalidateType::Style | InvalidateType::Data);
    EXPECT_FALSE(cache.Contains(InvalidateType::Size));
    // With several flags one match is enough: Size is not set, but Data is.
    EXPECT_TRUE(cache.Contains(InvalidateType::Size, InvalidateType::Data));
    EXPECT_EQ(cache.ToString(), "Style, Data");
    cache.Remove(InvalidateType::Data);
    cache.Remove(InvalidateType::Style);
    EXPECT_TRUE(cache.Empty());
    EXPECT_EQ(cache.ToString(), "Nothing");
    // Without an argument the whole set is marked, which reads as All instead of a list of names.
    cache.Add();
    EXPECT_EQ(cache.ToString(), "All");
    // Bit 20 has no name, so the number is printed: 1048576 + 1. The next case shows that names
    // follow the order of the flags, not the order in which they were combined.
    EXPECT_EQ(ToString(static_cast<InvalidateType>(1 << 20 | 1)), "1048577");
    EXPECT_EQ(ToString(InvalidateType::Render | InvalidateType::Position), "Position, Render");
}

TEST(WaitCache, HandsOutTheWaitsAskedFor) {
    EXPECT_EQ(WaitCache::EndOfFrame().kind, Wait::Kind::EndOfFrame);
    EXPECT_EQ(WaitCache::FixedStep().kind, Wait::Kind::FixedStep);
    const Wait half = WaitCache::Seconds(0.5f);
    EXPECT_EQ(half.kind, Wait::Kind::Seconds);
    EXPECT_EQ(half.seconds, 0.5);
    // With the cache off, or just cleared, a wait must still carry the seconds asked for.
    WaitCache::setEnabled(false);
    EXPECT_EQ(WaitCache::Seconds(2).seconds, 2);
    WaitCache::setEnabled(true);
    WaitCache::Clear();
    EXPECT_EQ(WaitCache::Seconds(0.5f).seconds, 0.5);
}

TEST(TimeWatcher, LogsItsStartAndItsCostInTicksSinceTheYearOne) {
    support::StartDrivenPlatform();
    const support::LogCapture log;
    {
        // The end line is written by the destructor, so the block has to close before the log is
        // read.
        TimeWatcher watch("load");
        Clock::Advance(0.25);
    }
    const auto lines = log.messages(LogType::Error);
    ASSERT_EQ(lines.size(), 2u);
    // A tick is 100 ns, so a second has 10,000,000. The driven clock starts 1,700,000,000 s after
    // the Unix epoch, and the 0.25 s add 2,500,000 ticks, while the cost is given in milliseconds
    // as 250.
    const int64_t ticks = DateTime::UnixEpoch().ticks() + 1'700'000'000LL * 10'000'000;
    EXPECT_EQ(lines[0], fmt::format("load start:{}", ticks));
    EXPECT_EQ(lines[1], fmt::format("load end : {} ,cost:250", ticks + 2'500'000));
}

}  // namespace
}  // namespace keln
