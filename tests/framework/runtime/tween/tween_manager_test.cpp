/*
 * Checks how the tween manager's list behaves as tweens join, stop, restart and throw, inside a
 * pass and outside one, and how played tweens pause, loop, chain and ease. The manager holds a
 * played tween once and steps its list in order; a tween that joins during a pass is first stepped
 * in the next. Many tests note each step in a journal, so the order of entries is the order of the
 * list. The manager and its clock belong to the process, so the tests of its first tick and of its
 * automatic ticking run in processes of their own.
 */
#include "framework/runtime/tween/tween_manager.h"

#include <stdexcept>
#include <utility>

#include "framework/foundation/runtime/system_time.h"
#include "framework/runtime/tween/tween_group.h"
#include "framework/runtime/tween/tween_lite.h"
#include "platform/device/clock.h"
#include "tests/framework/runtime/tween/tween_fixture.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using testing::ElementsAre;

/// A float tween over a second, kept by the test, that notes each value under `name`.
std::shared_ptr<TweenLite<float>> Noting(std::vector<std::string>& journal, std::string name) {
    auto tween = TweenLite<float>::Obtain(false);
    // No first value is written at `Play`, so each entry stands for one step. `std::to_string`
    // gives six decimals, cut here to four characters: 0.250000 becomes "0.25". The journal is
    // captured by reference and must outlive the tween's last step.
    tween->SetEndValue(1).SetDuration(1).SetDelay(0, false).OnExecute(
        [&journal, name](float v) { journal.push_back(name + " " + std::to_string(v).substr(0, 4)); });
    return tween;
}

TEST(TweenManagerStart, ATweenPlayedBeforeTheFirstTickWaitsOutItsDelay) {
    // The manager's first tick is the process's.
    support::InOwnProcess([&] {
        support::StartDrivenPlatform();
        std::vector<float> values;
        auto tween = TweenLite<float>::Obtain(false);
        tween->SetEndValue(1).SetDuration(1).SetDelay(0.5f).OnExecute([&values](float v) { values.push_back(v); });
        std::vector<std::string> journal;
        auto child = Noting(journal, "child");
        child->SetDelay(0.25f, false);
        auto group = TweenGroup::Obtain();
        group->SetMode(TweenGroupMode::Concurrent).ApendTween({child});
        group->SetDelay(0.5f);
        tween->Play();
        group->Play();
        // Before its first tick the manager has no time of its own and answers with the platform
        // clock's. A start time of 0 would make the half-second delay look long past at the first
        // frame.
        EXPECT_EQ(tween->startTime, platform::Clock::utcSeconds());
        EXPECT_EQ(TweenManager::currentTime(), platform::Clock::utcSeconds());

        // Frames of a quarter: the first tick has no delta, and the step at which the delay ends advances by its whole
        // one.
        support::RunFrames(1, 0.25);
        EXPECT_EQ(TweenManager::delta(), 0);
        EXPECT_EQ(tween->state(), TweenState::STARTED);
        support::RunFrames(1, 0.25);
        EXPECT_EQ(tween->state(), TweenState::PLAYING);
        EXPECT_EQ(values.back(), 0.25f);
        // The group waits half a second, then its child a quarter more.
        EXPECT_THAT(journal, ElementsAre());
        support::RunFrames(1, 0.25);
        EXPECT_EQ(values.back(), 0.5f);
        EXPECT_THAT(journal, ElementsAre("child 0.25"));
        group->Stop();
        tween->Stop();
    });
}

TEST(TweenManagerStart, TheTickCentreTicksItEveryFrame) {
    // The manager's clock is the process's, which other tests tick by hand.
    support::InOwnProcess([&] {
        support::StartDrivenPlatform();
        std::vector<float> values;
        auto tween = TweenLite<float>::Obtain(false);
        tween->SetEndValue(1).SetDuration(0.5f).OnExecute([&values](float v) { values.push_back(v); }).Play();
        // Three frames for half a second: the first has no delta, the next two bring a quarter
        // each.
        support::RunFrames(3, 0.25);
        EXPECT_EQ(TweenManager::currentTime(), SystemTime::GetTime());
        EXPECT_EQ(TweenManager::delta(), 0.25f);
        EXPECT_EQ(tween->state(), TweenState::STOPPED);
        EXPECT_EQ(values.back(), 1);
        // Should it still run, it must not write into this frame after the test.
        tween->Stop();
    });
}

// The member `Noting` hides the function of the same name, which it therefore calls as
// `keln::Noting`.
class TweenManagerTest : public TweenTest {
protected:
    /// A tween `Noting` into the journal, stopped and emptied when the test ends.
    std::shared_ptr<TweenLite<float>> Noting(std::string name) { return Keep(keln::Noting(journal, std::move(name))); }
};

TEST_F(TweenManagerTest, HoldsAPlayedTweenOnceAndLetsGoWhenItStops) {
    std::weak_ptr<TweenCore> watched;
    {
        auto tween = Noting("a");
        watched = tween;
        tween->Play();
        tween->Play();
        EXPECT_EQ(TweenManager::count(), 1);
    }
    // The manager's hold is what keeps a played tween alive.
    Tick();
    ASSERT_FALSE(watched.expired());
    // Outside a pass it lets go at once.
    watched.lock()->Stop();
    EXPECT_EQ(TweenManager::count(), 0);
    // The temporary pointer from `lock` kept the tween alive through `Stop` and went at the end of
    // that statement; with the manager's hold gone too, the object is destroyed.
    EXPECT_TRUE(watched.expired());
}

TEST_F(TweenManagerTest, ATweenStoppedAndPlayedAgainOutsideAPassGoesToTheEnd) {
    auto a = Noting("a");
    auto b = Noting("b");
    a->SetDuration(0.25f).OnComplete(Note("a done"));
    b->SetDuration(0.25f).OnComplete(Note("b done"));
    a->Play();
    b->Play();
    a->Stop();
    // Stopping outside a pass takes a out of the list at once, so this play adds it after b.
    // Without the stop it would have kept its place.
    a->Play();
    journal.clear();
    Tick();
    EXPECT_THAT(journal, ElementsAre("b 1.00", "b done", "a 1.00", "a done"));
}

TEST_F(TweenManagerTest, TweensStartedDuringAPassWaitForTheNextOne) {
    auto first = Noting("first");
    auto later = Noting("later");
    auto fresh = Noting("fresh");
    first->OnExecute([&](float v) {
        if (v <= 0) return;
        journal.push_back("first");
        // Already listed after this one: stepped in this pass. Not listed yet: next pass.
        later->Play();
        fresh->Play();
    });
    first->Play();
    later->Play();
    journal.clear();
    Tick();
    EXPECT_THAT(journal, ElementsAre("first", "later 0.25"));
    journal.clear();
    Tick();
    // Both are played anew by `first` in this pass too and start from 0 again, so they note 0.25
    // and not 0.50.
    EXPECT_THAT(journal, ElementsAre("first", "later 0.25", "fresh 0.25"));
}

TEST_F(TweenManagerTest, ATweenStoppedBeforeAPassAndPlayedAgainInItWaitsForTheNext) {
    auto first = Noting("first");
    auto again = Noting("again");
    bool replay = false;
    first->OnExecute([&](float) {
        // Cleared as it is read, so the replay happens in one pass; repeated, it would start
        // `again` over at each step.
        if (std::exchange(replay, false)) again->Play();
    });
    first->SetDuration(10).Play();
    again->Play();
    Tick();
    again->Stop();
    replay = true;
    journal.clear();
    Tick();
    EXPECT_THAT(journal, ElementsAre());
    EXPECT_EQ(again->state(), TweenState::STARTED);
    EXPECT_EQ(TweenManager::count(), 2);
    Tick();
    EXPECT_THAT(journal, ElementsAre("again 0.25"));
    again->Stop();
    Tick();
    EXPECT_EQ(TweenManager::count(), 1);
}

TEST_F(TweenManagerTest, ATweenStoppedDuringAPassIsNotSteppedLaterInIt) {
    auto first = Noting("first");
    auto second = Noting("second");
    bool stop = true;
    first->OnExecute([&](float) {
        if (std::exchange(stop, false)) second->Stop();
    });
    first->Play();
    second->Play();
    journal.clear();
    Tick();
    // The stopped tween is passed over although the pass had not yet reached it; the list is
    // tidied when the pass ends, hence the count of 1.
    EXPECT_THAT(journal, ElementsAre());
    EXPECT_EQ(TweenManager::count(), 1);
    // The pass's end let it go; played again, it comes back at the end.
    second->Play();
    Tick();
    EXPECT_EQ(TweenManager::count(), 2);
    EXPECT_THAT(journal, ElementsAre("second 0.25"));
}

TEST_F(TweenManagerTest, AThrowingTweenEndsThePassAndTheNextTickGoesOn) {
    auto bad = Noting("bad");
    auto after = Noting("after");
    bool fail = true;
    bad->OnExecute([&](float) {
        // Does not throw at `Play`: `Noting` holds the first value back, so the first call comes
        // from a step.
        if (fail) throw std::runtime_error("broken");
    });
    bad->Play();
    after->Play();
    journal.clear();
    EXPECT_THROW(Tick(), std::runtime_error);
    EXPECT_THAT(journal, ElementsAre());
    fail = false;
    Tick();
    // The pass left by the exception is over for the manager, or this tick could not step. The
    // quarter that `after` missed is not made up: it notes 0.25, not 0.50.
    EXPECT_THAT(journal, ElementsAre("after 0.25"));
}

TEST_F(TweenManagerTest, StartingManyTweensKeepsEachOnceAndStopsThemAll) {
    std::vector<std::shared_ptr<TweenLite<float>>> tweens;
    for (int index = 0; index < 500; ++index) {
        tweens.push_back(Keep(TweenLite<float>::Obtain(false)));
        // Odd ones finish in the first tick, even ones run on: 250 of each.
        tweens.back()->SetDuration(index % 2 ? 0.25f : 10).Play();
    }
    for (int index = 0; index < 500; index += 3) tweens[static_cast<size_t>(index)]->Play();
    EXPECT_EQ(TweenManager::count(), 500);
    Tick();
    EXPECT_EQ(TweenManager::count(), 250);
    for (int index = 0; index < 500; index += 2) {
        EXPECT_TRUE(TweenManager::Contains(*tweens[static_cast<size_t>(index)]));
        tweens[static_cast<size_t>(index)]->Stop();
    }
    EXPECT_EQ(TweenManager::count(), 0);
    for (const auto& tween : tweens) EXPECT_FALSE(TweenManager::Contains(*tween));
}

TEST_F(TweenManagerTest, SelfTickedTweensStayOutOfTheList) {
    std::vector<float> values;
    auto tween = Keep(TweenLite<float>::Obtain(false));
    tween->SetEndValue(1).SetDuration(1).SetSelfTick(true).OnExecute([&values](float v) { values.push_back(v); });
    tween->Play();
    EXPECT_EQ(TweenManager::count(), 0);
    Tick();
    // A self-ticked tween moves when its owner calls `Update` with a delta and the time; the
    // manager's tick before this left no value.
    tween->Update(0.5f, now);
    EXPECT_THAT(values, ElementsAre(0, 0.5f));
}

TEST_F(TweenManagerTest, PauseAndResumeKeepTheProgressAndSkipTheRestOfTheDelay) {
    std::vector<float> values;
    auto tween = Keep(TweenLite<float>::Obtain(false));
    tween->SetEndValue(1).SetDuration(1).SetDelay(10).OnExecute([&values](float v) { values.push_back(v); });
    tween->OnPaused(Note("paused")).OnResumed(Note("resumed"));
    tween->Play();
    Tick();
    tween->Pause();
    Tick();
    EXPECT_EQ(tween->state(), TweenState::PAUSED);
    // Paused a quarter second into a ten-second delay, the tween goes straight to playing. The
    // second call finds it no longer paused and notes nothing.
    tween->Resume();
    tween->Resume();
    Tick();
    EXPECT_EQ(values.back(), 0.25f);
    tween->Pause();
    Tick();
    Tick();
    tween->Resume();
    Tick();
    EXPECT_EQ(values.back(), 0.5f);
    EXPECT_THAT(journal, ElementsAre("paused", "resumed", "paused", "resumed"));
}

TEST_F(TweenManagerTest, StopCallsBackOnceAndLoopCountsDecideTheEnd) {
    auto tween = Keep(TweenLite<float>::Obtain(false));
    tween->SetDuration(0.25f).OnStop(Note("stopped"));
    tween->Play();
    tween->Stop();
    tween->Stop();
    EXPECT_THAT(journal, ElementsAre("stopped"));

    for (const int32_t count : {-1, 0, 1, 3}) {
        int passes = 0;
        // A finished run has used up its loop count, so it is set again for each case. A count of
        // 0 or below loops without end: one play plus 20 ticks make 21 passes.
        tween->SetLoopType(TweenWrapMode::Loop).SetLoopCount(count).OnStart([&](std::shared_ptr<TweenCore>) {
            ++passes;
        });
        tween->Play();
        for (int step = 0; step < 20; ++step) Tick();
        // Every tick ends a pass, and each pass begins with a play.
        EXPECT_EQ(passes, count > 0 ? count : 21) << count;
        EXPECT_EQ(tween->state() == TweenState::STOPPED, count > 0) << count;
        tween->Stop();
    }
}

TEST_F(TweenManagerTest, ChainsPlayTheNextTweenAfterTheEarlierCallbacks) {
    auto a = Noting("a");
    auto b = Noting("b");
    auto c = Noting("c");
    a->SetDuration(0.25f).OnComplete(Note("a done"));
    EXPECT_EQ(a->Chain(b, [&] { journal.push_back("init"); }), b);
    // A second chain adds to the first; both tweens start when a completes and are stepped from
    // the next tick.
    a->Chain(c);
    a->Play();
    journal.clear();
    Tick();

    EXPECT_THAT(journal, ElementsAre("a 1.00", "a done", "init"));
    journal.clear();
    Tick();
    EXPECT_THAT(journal, ElementsAre("b 0.25", "c 0.25"));

    b->Stop();
    c->Stop();
    journal.clear();
    a->Chain(b);
    // Chains hang on the complete callback, so setting it afterwards drops them. Set the callback
    // first and chain after it, as above.
    a->OnComplete(Note("replaced"));
    a->Play();
    Tick();
    Tick();
    EXPECT_THAT(journal, ElementsAre("a 1.00", "replaced"));

    try {
        a->Chain(nullptr);
        ADD_FAILURE();
    } catch (const ArgumentError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("'tween'"));
    }
}

TEST_F(TweenManagerTest, WaitingForCompletionTakesOneStep) {
    auto tween = Noting("a");
    Routine stopped = tween->WaitForCompletion();
    EXPECT_FALSE(stopped.Step());
    tween->Play();
    Routine playing = tween->WaitForCompletion();
    // The routine yields once and then ends with the tween still STARTED: no tick runs between the
    // two steps, so its end does not tell that the tween is done.
    EXPECT_TRUE(playing.Step());
    EXPECT_FALSE(playing.Step());
    EXPECT_EQ(tween->state(), TweenState::STARTED);
}

TEST_F(TweenManagerTest, ASetterKeepsTheEaseTypeWhenTheKindIsUnknown) {
    auto tween = Noting("a");
    tween->SetEaseType(EaseType::Bounce);
    // The number is stored before its function is looked up. After the throw `easeType` answers 40
    // while `ease` is still Bounce.
    EXPECT_THROW(tween->SetEaseType(40), NotImplementedError);
    EXPECT_EQ(static_cast<int32_t>(tween->easeType()), 40);
    EXPECT_EQ(tween->ease, &TweenEasingFunctions::Bounce);
}

TEST_F(TweenManagerTest, ACurveEasesWhenTheKindIsCurve) {
    std::vector<float> values;
    auto tween = Keep(TweenLite<float>::Obtain(false));
    tween->SetEndValue(10).SetDuration(1).OnExecute([&values](float v) { values.push_back(v); });
    // The curve falls from 1 to 0, so at a quarter it gives 0.75 and the value is 7.5. The 0
    // written by `Play` is the plain start value; the curve would have made it 10.
    tween->SetCurve(std::make_shared<const Curve>(Curve::Linear(0, 1, 1, 0))).SetEaseType(EaseType::Curve).Play();
    Tick();
    EXPECT_THAT(values, ElementsAre(0, 7.5f));
}

}  // namespace
}  // namespace keln
