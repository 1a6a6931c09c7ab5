/*
 * Steps tween groups by hand in quarter seconds and compares the journal with the order in which
 * children start, finish and make way for one another. A group is itself a tween in the manager's
 * list and sees a child's end at its own next step, so the expected tick counts hold one tick for
 * each hand-over. `Child` and `Group` wire up the journal, and tests clear it to look at one
 * stretch of time. Waits and shakes are covered here too; the shakes run at a much later clock,
 * where rounding of large times would show.
 */
#include "framework/runtime/tween/tween_group.h"

#include "framework/runtime/tween/tween_lite.h"
#include "framework/runtime/tween/tween_shake.h"
#include "framework/runtime/tween/tween_wait.h"
#include "tests/framework/runtime/tween/tween_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;

class TweenGroupTest : public TweenTest {
protected:
    /// A float tween of `seconds`, kept by the test, whose start and completion go in the journal.
    std::shared_ptr<TweenLite<float>> Child(std::string name, float seconds = 0.25f) {
        auto tween = Keep(TweenLite<float>::Obtain(false));
        tween->SetEndValue(1).SetDuration(seconds).OnStart(Note(name + " start")).OnComplete(Note(name + " done"));
        return tween;
    }

    std::shared_ptr<TweenGroup> Group(TweenGroupMode mode, TweenGroup::Children children) {
        auto group = Keep(TweenGroup::Obtain());
        group->SetMode(mode);
        // `ApendTween` throws on an empty list, so a test that fills the group itself passes {}
        // and skips the call here.
        if (!children.empty()) group->ApendTween(children);
        group->OnStart(Note("group start"));
        group->OnStop(Note("group stop"));
        group->OnComplete(Note("group done"));
        group->OnLoopComplete(Note("group loop"));
        return group;
    }

    /// Ticks until the journal holds `entry`, and answers how many ticks that took; 0 when it never came.
    int TicksUntil(const std::string& entry, int limit = 40) {
        for (int tick = 1; tick <= limit; ++tick) {
            // Ticks before it looks: an entry already in the journal counts as found after 1 tick,
            // so clear the journal before searching for a text that came up earlier.
            Tick();
            if (std::find(journal.begin(), journal.end(), entry) != journal.end()) return tick;
        }
        return 0;
    }
};

TEST_F(TweenGroupTest, ASequenceStartsEachChildOnceTheOneBeforeHasStopped) {
    auto a = Child("a");
    auto b = Child("b");
    auto group = Group(TweenGroupMode::Sequential, {a, b});
    group->Play();
    journal.clear();
    Tick();
    EXPECT_THAT(journal, ElementsAre("a start"));
    // The group is listed ahead of a child it plays. On tick 2 it still finds a running, then a
    // finishes; on tick 3 it finds a stopped and plays b. Ticks 4 and 5 repeat this for b and the
    // group's own end.
    Tick();
    Tick();
    EXPECT_THAT(journal, ElementsAre("a start", "a done", "b start"));
    Tick();
    Tick();
    EXPECT_THAT(journal, ElementsAre("a start", "a done", "b start", "b done", "group stop", "group done"));
    EXPECT_EQ(group->state(), TweenState::STOPPED);
    EXPECT_FALSE(TweenManager::Contains(*group));
}

TEST_F(TweenGroupTest, ADelayInASequenceCountsUnscaledTime) {
    // Would stretch a scaled wait of 0.5 to four quarters and bring "b start" at tick 7; the 5
    // below shows that the wait ignores the scale.
    TimeScalar::setTimeScale(0.5f);
    auto b = Child("b");
    auto group = Group(TweenGroupMode::Sequential, {});
    group->AppendDelay(0.5f).ApendTween({b});
    group->Play();
    // The wait starts on the step after the group's, counts its own first step as nothing, then two quarters.
    EXPECT_EQ(TicksUntil("b start"), 5);
}

TEST_F(TweenGroupTest, ALoopingSequencePlaysItsChildrenAgainWithoutItsDelay) {
    auto a = Child("a");
    auto b = Child("b");
    auto group = Group(TweenGroupMode::Sequential, {a, b});
    group->SetLoopType(TweenWrapMode::Loop).SetLoopCount(2).SetDelay(0.5f);
    group->Play();
    // The journal holds no times. That the second pass goes straight back to the children shows in
    // "group start" coming once, where the concurrent group below notes it for each pass.
    ASSERT_GT(TicksUntil("group done"), 0);
    EXPECT_THAT(journal, ElementsAre("group start", "a start", "a done", "b start", "b done", "group loop", "a start",
                                     "a done", "b start", "b done", "group stop", "group done"));
}

TEST_F(TweenGroupTest, ALoopingConcurrentGroupWaitsAndStartsAgainEachPass) {
    auto a = Child("a");
    auto b = Child("b", 0.5f);
    auto group = Group(TweenGroupMode::Concurrent, {a, b});
    group->SetLoopType(TweenWrapMode::Loop).SetLoopCount(2).SetDelay(0.5f);
    group->Play();
    // Five ticks a pass: the delay ends on tick 2, which plays both children; b needs ticks 3 and
    // 4; on tick 5 the group finds both stopped and loops. The second pass ends the same way on
    // tick 10.
    EXPECT_EQ(TicksUntil("group done"), 10);
    EXPECT_THAT(journal,
                ElementsAre("group start", "a start", "b start", "a done", "b done", "group loop", "group start",
                            "a start", "b start", "a done", "b done", "group stop", "group done"));
}

TEST_F(TweenGroupTest, StoppingFromTheLoopCallbackCompletesOnlyASequence) {
    for (const TweenGroupMode mode : {TweenGroupMode::Sequential, TweenGroupMode::Concurrent}) {
        journal.clear();
        auto group = Group(mode, {Child("a")});
        // Three passes, so that the stop in the first loop callback comes with passes still to run
        // and a completion cannot stem from a spent count.
        group->SetLoopType(TweenWrapMode::Loop).SetLoopCount(3);
        group->OnLoopComplete([&](std::shared_ptr<TweenCore> sender) {
            journal.push_back("loop");
            sender->Stop();
        });
        group->Play();
        TicksUntil("loop");
        Tick();
        Tick();
        const bool completed = std::find(journal.begin(), journal.end(), "group done") != journal.end();
        EXPECT_EQ(completed, mode == TweenGroupMode::Sequential) << static_cast<int>(mode);
        EXPECT_EQ(group->state(), TweenState::STOPPED);
    }
}

TEST_F(TweenGroupTest, AConcurrentGroupReleasesItsAutoCleanUpChildrenAtTheEnd) {
    for (const TweenGroupMode mode : {TweenGroupMode::Concurrent, TweenGroupMode::Sequential}) {
        auto kept = Child("kept");
        auto pooled = Keep(TweenLite<float>::Obtain(true));
        pooled->SetDuration(0.25f).OnComplete(Note("pooled done"));
        auto group = Group(mode, {kept, pooled});
        group->SetAutoCleanup(true).Play();
        journal.clear();
        for (int tick = 0; tick < 8; ++tick) Tick();
        // Listed, the child did not release itself when it completed.
        EXPECT_THAT(journal, testing::Contains("pooled done"));
        if (mode == TweenGroupMode::Concurrent) {
            EXPECT_THAT(group->children(), ElementsAre(kept));
            // Getting the very same object from the pool shows that the group's end put it there.
            // A sequence, below, keeps the child in its list.
            EXPECT_EQ(TweenLite<float>::Obtain(false), pooled);
        } else {
            EXPECT_THAT(group->children(), ElementsAre(kept, pooled));
            EXPECT_TRUE(pooled->tweenComplete());
        }
    }
}

TEST_F(TweenGroupTest, AGroupResetReleasesItsAutoCleanUpChildrenAndEmptiesTheList) {
    auto pooled = Keep(TweenLite<float>::Obtain(true));
    auto kept = Child("kept");
    auto group = Group(TweenGroupMode::Sequential, {kept, pooled});
    group->SetAutoCleanup(true);
    group->Release();
    EXPECT_TRUE(group->children().empty());
    EXPECT_EQ(TweenGroup::Obtain(), group);
    EXPECT_EQ(TweenLite<float>::Obtain(false), pooled);
    // True for a child that was not played here, so `tweenComplete` alone does not show that a
    // child has run.
    EXPECT_TRUE(kept->tweenComplete());
}

TEST_F(TweenGroupTest, AChildOfAGroupThatIsGoneReleasesItselfAgain) {
    auto child = Keep(TweenLite<float>::Obtain(true));
    child->SetDuration(0.25f);
    {
        // Made outside the pool so that the group is destroyed at the closing brace, which leaves
        // the child with a group that no longer exists.
        auto group = std::make_shared<TweenGroup>();
        group->ApendTween({child});
    }
    const TweenLite<float>* const address = child.get();
    child->Play();
    child.reset();
    Tick();
    EXPECT_EQ(TweenLite<float>::Obtain().get(), address);
}

TEST_F(TweenGroupTest, AnEmptyGroupNeverLeavesItsStart) {
    auto group = Keep(TweenGroup::Obtain());
    group->Play();
    for (int tick = 0; tick < 4; ++tick) Tick();
    // Four steps and still STARTED: an empty group does not complete, so code waiting for its
    // complete callback would wait on.
    EXPECT_EQ(group->state(), TweenState::STARTED);
    EXPECT_THROW(group->ApendTween({}), ArgumentError);
    // A null child is a different case from an empty list: it is skipped without an error.
    group->ApendTween({nullptr});
    EXPECT_TRUE(group->children().empty());
}

TEST_F(TweenGroupTest, PausingReachesEveryChildTogetherButOnlyTheRunningOneInTurn) {
    auto a = Child("a", 10);
    auto b = Child("b", 10);
    auto together = Group(TweenGroupMode::Concurrent, {a, b});
    together->Play();
    Tick();
    together->Pause();
    EXPECT_EQ(a->state(), TweenState::PAUSED);
    EXPECT_EQ(b->state(), TweenState::PAUSED);
    together->Resume();
    EXPECT_EQ(a->state(), TweenState::PLAYING);
    together->Stop();

    auto inTurn = Group(TweenGroupMode::Sequential, {a, b});
    inTurn->Play();
    Tick();
    inTurn->Pause();
    EXPECT_EQ(a->state(), TweenState::PAUSED);
    EXPECT_EQ(b->state(), TweenState::STOPPED);
    EXPECT_EQ(inTurn->state(), TweenState::PAUSED);
}

TEST_F(TweenGroupTest, AGroupRefusesLoopTypesItCannotRun) {
    auto group = Keep(TweenGroup::Obtain());
    try {
        group->SetLoopType(TweenWrapMode::PingPong);
        ADD_FAILURE();
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(),
                     "LoopType may only be one of the following values: TweenLoopType.NONE, TweenLoopType.LOOP");
    }
    EXPECT_EQ(group->loopType, TweenWrapMode::None);
    // Through the base class the check in the group's setter is bypassed, since which
    // `SetLoopType` runs depends on the static type here. `Play` checks again; the spelling in the
    // two messages (NONE and None) tells which check spoke.
    static_cast<TweenCore&>(*group).SetLoopType(TweenWrapMode::PingPong);
    try {
        group->Play();
        ADD_FAILURE();
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(),
                     "LoopType may only be one of the following values: TweenLoopType.None, TweenLoopType.Loop");
    }
    EXPECT_EQ(group->state(), TweenState::STOPPED);
}

TEST_F(TweenGroupTest, AGroupPlayingWithoutItsChildrenStartsThemAtItsNextStep) {
    // Resumed during its delay, a sequence has no running child yet.
    auto group = Group(TweenGroupMode::Sequential, {Child("a")});
    group->SetDelay(10).Play();
    Tick();
    group->Pause();
    // Resuming skips what is left of the ten seconds, so the group is playing although no step has
    // started a child.
    group->Resume();
    journal.clear();
    Tick();
    EXPECT_THAT(journal, ElementsAre("a start"));

    // Rewound while its children run, a concurrent group plays them again rather than finding them stopped.
    auto b = Child("b", 0.5f);
    auto together = Group(TweenGroupMode::Concurrent, {b});
    together->Play();
    Tick();
    Tick();
    together->Rewind();
    // Also drops what the first group wrote meanwhile: its a finished and it noted "group done"
    // during the two ticks above, which the search below would take for the second group's.
    journal.clear();
    Tick();
    EXPECT_THAT(journal, ElementsAre("b start"));
    EXPECT_GT(TicksUntil("group done"), 0);
}

TEST_F(TweenGroupTest, TimeScaleIndependenceReachesTheChildren) {
    auto a = Child("a");
    auto group = Group(TweenGroupMode::Concurrent, {a});
    group->SetIsTimeScaleIndependent(true);
    EXPECT_TRUE(a->isTimeScaleIndependent);
    EXPECT_TRUE(group->isTimeScaleIndependent);
}

TEST_F(TweenGroupTest, AWaitTakesItsSecondsWhateverTheTimeScale) {
    // At a quarter of the speed, a scaled wait of one second would take sixteen quarters rather
    // than four.
    TimeScalar::setTimeScale(0.25f);
    auto wait = Keep(TweenWait::Obtain(1));
    wait->OnComplete(Note("done"));
    wait->Play();
    Tick();
    EXPECT_EQ(wait->state(), TweenState::PLAYING);
    EXPECT_EQ(wait->interval(), 0);
    // The first step only starts it; then four quarters.
    EXPECT_EQ(TicksUntil("done"), 4);
    EXPECT_EQ(wait->state(), TweenState::STOPPED);

    wait->Play();
    Tick();
    wait->FastForward();
    Tick();
    EXPECT_EQ(wait->state(), TweenState::STOPPED);
}

TEST_F(TweenGroupTest, ReleasingARunningWaitOrShakeStopsIt) {
    auto wait = Keep(TweenWait::Obtain(1));
    wait->Play();
    auto shake = Keep(TweenShake::Obtain());
    shake->SetDuration(1).Play();
    EXPECT_EQ(TweenManager::count(), 2);
    wait->Release();
    shake->Release();
    EXPECT_EQ(TweenManager::count(), 0);
    EXPECT_EQ(wait->state(), TweenState::STOPPED);
    EXPECT_EQ(TweenWait::Obtain(2), wait);
    EXPECT_EQ(TweenShake::Obtain(), shake);
}

class TweenShakeTest : public TweenTest {
protected:
    // Set in the constructor because `SetUp` makes its first tick from `now`; set later, it would
    // arrive as one enormous step. Near 1.7 billion a float's neighbours lie 128 apart, so a time
    // held as float could not show a quarter second passing.
    TweenShakeTest() { now = 1'700'000'000.0; }
};

TEST_F(TweenShakeTest, AShakeWandersAroundItsStartAndEndsThereBackInItsPool) {
    std::vector<Vector3> values;
    const Vector3 start(1, 2, 3);
    auto shake = Keep(TweenShake::Obtain(start, 0.1f, 1, 10, 0, true, [&values](Vector3 v) { values.push_back(v); }));
    const TweenShake* const address = shake.get();
    shake->Play();
    shake.reset();
    for (int tick = 0; tick < 4; ++tick) Tick();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values.back(), start);
    for (size_t index = 0; index + 1 < values.size(); ++index) {
        const Vector3 offset = values[index] - start;
        EXPECT_LE(std::abs(offset.x), 0.1f);
        EXPECT_LE(std::abs(offset.y), 0.1f);
        EXPECT_LE(std::abs(offset.z), 0.1f);
    }
    EXPECT_EQ(TweenShake::Obtain().get(), address);
}

TEST_F(TweenShakeTest, AShakeKeepsItsDelayAndMovesFromFrameToFrameLateInTheEpoch) {
    std::vector<Vector3> values;
    auto shake = Keep(TweenShake::Obtain({}, 1, 10, 10, 0.5f, false, [&values](Vector3 v) { values.push_back(v); }));
    shake->Play();
    Tick();
    EXPECT_EQ(shake->state(), TweenState::STARTED);
    // The half second of delay ends on this tick, which also writes the first value; three more
    // ticks make four.
    Tick();
    EXPECT_EQ(shake->state(), TweenState::PLAYING);
    for (int tick = 0; tick < 3; ++tick) Tick();
    ASSERT_EQ(values.size(), 4u);
    // The noise is read at the seconds since the shake began, so each step points somewhere new.
    const Vector3 first = values[1] / values[1].magnitude();
    const Vector3 second = values[2] / values[2].magnitude();
    // The dot product of two unit vectors is the cosine of the angle between them: below 0.999
    // they lie more than about 2.5 degrees apart. Dividing by the length first keeps a change in
    // strength out of the comparison.
    EXPECT_LT(Dot(first, second), 0.999f);
}

}  // namespace
}  // namespace keln
