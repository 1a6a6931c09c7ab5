/*
 * Checks the exact values a pooled `TweenLite` writes, and when, through playing, looping, delays,
 * seeking and its return to the pool. Many tests run a tween from 0 to 10 over one second in
 * quarter ticks, so that the expected numbers (2.5, 5, 7.5) come out exactly. `Play` writes the
 * start value at once unless told to hold it back, which is why four ticks give five values. The
 * pool is shared by the process, so tests that count its contents or need a brand-new tween run in
 * a process of their own.
 */
#include "framework/runtime/tween/tween_lite.h"

#include <stdexcept>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/tween/path_interpolator.h"
#include "tests/framework/runtime/tween/tween_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Values = std::vector<float>;

class TweenLiteTest : public TweenTest {
protected:
    /// A float tween from the pool, stopped and emptied when the test ends.
    template <class T = float>
    std::shared_ptr<TweenLite<T>> Obtain(bool autoCleanUp = true) {
        return Keep(TweenLite<T>::Obtain(autoCleanUp));
    }
    /// A float tween from 0 to 10 over a second that writes into `values`, kept by the test.
    std::shared_ptr<TweenLite<float>> ZeroToTen(Values& values) {
        auto tween = Obtain(false);
        tween->SetStartValue(0).SetEndValue(10).SetDuration(1).OnExecute([&values](float v) { values.push_back(v); });
        return tween;
    }
};

TEST_F(TweenLiteTest, RunsItsPassAndStopsBeforeItCompletes) {
    Values values;
    auto tween = ZeroToTen(values);
    tween->OnStop(Note("stopped"));
    // By the time this callback runs, the last value is written and the stop callback has been
    // called.
    tween->OnComplete([&](std::shared_ptr<TweenCore> sender) {
        EXPECT_EQ(sender, tween);
        journal.push_back("complete at " + std::to_string(values.back()));
    });
    tween->Play();
    for (int step = 0; step < 4; ++step) Tick();
    EXPECT_THAT(values, ElementsAre(0, 2.5f, 5, 7.5f, 10));
    EXPECT_THAT(journal, ElementsAre("stopped", "complete at 10.000000"));
    EXPECT_EQ(tween->state(), TweenState::STOPPED);
    EXPECT_FALSE(TweenManager::Contains(*tween));
}

TEST_F(TweenLiteTest, ReverseMirrorsTheEasedCurve) {
    Values values;
    auto tween = ZeroToTen(values);
    tween->SetPlayDirection(TweenDirection::REVERSE).Play();
    for (int step = 0; step < 4; ++step) Tick();
    EXPECT_THAT(values, ElementsAre(10, 7.5f, 5, 2.5f, 0));

    values.clear();
    tween->SetEaseType(EaseType::QuadEaseIn).Play();
    Tick();
    // The mirror is taken after easing: at a quarter, quadratic ease-in gives 0.0625, and reversed
    // 10 * (1 - 0.0625) = 9.375. Running the curve backwards from its end would give 0.75 squared,
    // or 5.625.
    EXPECT_THAT(values, ElementsAre(10, 10 * (1 - 0.0625f)));
}

TEST_F(TweenLiteTest, TheGlobalTimeScaleSlowsItUnlessItIsIndependent) {
    TimeScalar::setTimeScale(0.5f);
    for (const bool independent : {false, true}) {
        Values values;
        auto tween = ZeroToTen(values);
        tween->SetTimeScaleIndependent(independent).Play();
        int steps = 0;
        while (tween->state() != TweenState::STOPPED && steps < 20) {
            Tick();
            ++steps;
        }
        EXPECT_EQ(steps, independent ? 4 : 8) << independent;
        EXPECT_EQ(values.back(), 10);
    }
}

TEST_F(TweenLiteTest, PingPongRunsThereAndBackThenLoopsOnceItsCountIsSpent) {
    Values values;
    auto tween = ZeroToTen(values);
    tween->SetLoopType(TweenWrapMode::PingPong).SetLoopCount(2).OnLoopComplete(Note("loop"));
    tween->Play();
    for (int step = 0; step < 8; ++step) Tick();
    // The way out and the way back count as one pass each. The turn writes 10 twice, as the end of
    // one pass and the start of the next, and the loop callback runs at the turn but not after the
    // last pass.
    EXPECT_THAT(values, ElementsAre(0, 2.5f, 5, 7.5f, 10, 10, 7.5f, 5, 2.5f, 0));
    EXPECT_EQ(tween->state(), TweenState::STOPPED);
    EXPECT_EQ(tween->playDirection, TweenDirection::REVERSE);
    EXPECT_THAT(journal, ElementsAre("loop"));

    values.clear();
    // `Play` neither resets the direction nor refills the loop count. The tween sets out from 10
    // in reverse, and with the count used up it goes on looping: 12 steps are three whole passes
    // and the start of a fourth.
    tween->Play();
    for (int step = 0; step < 12; ++step) Tick();
    EXPECT_THAT(values, ElementsAreArray(Values{10, 7.5f, 5, 2.5f, 0, 0, 2.5f, 5, 7.5f, 10, 10, 7.5f, 5, 2.5f, 0, 0}));
    EXPECT_NE(tween->state(), TweenState::STOPPED);
}

TEST_F(TweenLiteTest, LoopingFromAnOffsetCarriesOnFromWhereThePassEnded) {
    Values values;
    auto tween = ZeroToTen(values);
    // A relative end is an offset from the start, so the passes run 0 to 10, 10 to 20 and 20 to
    // 30. Each join shows its value three times: the end of the pass, the rewind and the new play.
    tween->SetEndRelative(true).SetLoopType(TweenWrapMode::Loop).SetLoopCount(3).Play();
    for (int step = 0; step < 12; ++step) Tick();
    EXPECT_THAT(values, ElementsAreArray(
                            Values{0, 2.5f, 5, 7.5f, 10, 10, 10, 12.5f, 15, 17.5f, 20, 20, 20, 22.5f, 25, 27.5f, 30}));
    EXPECT_EQ(tween->state(), TweenState::STOPPED);
}

TEST_F(TweenLiteTest, EveryPassWaitsForTheDelayAndTheFirstValueMayWait) {
    for (const bool assignFirst : {true, false}) {
        Values values;
        auto tween = ZeroToTen(values);
        tween->SetDelay(1, assignFirst).SetLoopType(TweenWrapMode::Loop).SetLoopCount(2).Play();
        EXPECT_EQ(values.size(), assignFirst ? 1u : 0u);
        for (int step = 0; step < 3; ++step) Tick();
        EXPECT_EQ(tween->state(), TweenState::STARTED);
        // The step at which the delay ends advances too.
        Tick();
        EXPECT_EQ(values.back(), 2.5f);
        for (int step = 0; step < 3; ++step) Tick();
        // The pass ends at 10 and the next begins: the rewind writes the start, and so does the play when asked.
        const Values tail = assignFirst ? Values{10, 0, 0} : Values{10, 0};
        // Checked first because the iterator arithmetic below would otherwise reach before the
        // beginning.
        ASSERT_GE(values.size(), tail.size());
        EXPECT_EQ(Values(values.end() - static_cast<ptrdiff_t>(tail.size()), values.end()), tail);
        values.clear();
        for (int step = 0; step < 3; ++step) Tick();
        EXPECT_THAT(values, ElementsAre()) << "waiting again";
        Tick();
        EXPECT_EQ(values.back(), 2.5f);
    }
}

TEST_F(TweenLiteTest, SeekWritesWithoutEasingAndLeavesThePassRunning) {
    Values values;
    auto tween = ZeroToTen(values);
    tween->SetEaseType(EaseType::QuadEaseIn).Play();
    Tick();
    // A position past the end is held to the end: 10, not 15. The pass does not finish on it; that
    // takes the next step.
    tween->Seek(1.5f);
    EXPECT_EQ(values.back(), 10);
    EXPECT_EQ(tween->state(), TweenState::PLAYING);
    Tick();
    EXPECT_EQ(tween->state(), TweenState::STOPPED);

    tween->Seek(0.5f);
    EXPECT_EQ(values.back(), 5);
    auto fresh = Obtain(false);
    try {
        // The default interpolator is looked up by `Play`, so a tween not yet played has none to
        // seek with.
        fresh->Seek(0.5f);
        ADD_FAILURE();
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "No interpolator for type 'float' has been assigned");
    }
}

TEST_F(TweenLiteTest, ATypeWithoutADefaultFailsWhenPlayed) {
    auto tween = Obtain<EasePathType>(false);
    try {
        tween->Play();
        ADD_FAILURE();
    } catch (const KeyNotFoundError& error) {
        EXPECT_STREQ(error.what(), "There is no default interpolator defined for type 'EasePathType'");
    }
    // Not played: it would fail again at every step.
    EXPECT_EQ(tween->state(), TweenState::STOPPED);
    EXPECT_EQ(TweenManager::count(), 0);
}

TEST_F(TweenLiteTest, FastForwardEndsThePassAtTheNextStepButNotDuringTheDelay) {
    Values values;
    auto tween = ZeroToTen(values);
    tween->Play();
    Tick();
    tween->FastForward();
    Tick();
    EXPECT_EQ(values.back(), 10);
    EXPECT_EQ(tween->state(), TweenState::STOPPED);

    tween->SetDelay(0.5f).Play();
    // During the delay the request has no effect: the half-second tick ends the delay and advances
    // by its whole length, to 5. A fast forward that held would have written 10.
    tween->FastForward();
    Tick(0.5);
    EXPECT_EQ(values.back(), 5);
}

TEST_F(TweenLiteTest, ANewTweenHasNoLengthAndAReleasedOneTheResetValues) {
    // The pool is the process's: new means the first it makes.
    support::InOwnProcess([&] {
        Values values;
        auto tween = Obtain(false);
        // A tween the pool has to make starts with other values than one it hands out again:
        // length 0 and loop count 0 here, 1 and -1 after a release. Code that obtains a tween has
        // to set whatever it depends on.
        EXPECT_EQ(tween->duration, 0);
        EXPECT_EQ(tween->loopCount, 0);
        tween->SetEndValue(10).OnExecute([&values](float v) { values.push_back(v); }).Play();
        // No length completes at once, also on a step without time.
        Tick(0);
        EXPECT_THAT(values, ElementsAre(0, 10));
        EXPECT_EQ(tween->state(), TweenState::STOPPED);

        tween->Release();
        auto again = TweenLite<float>::Obtain(false);
        EXPECT_EQ(again, tween);
        EXPECT_EQ(again->duration, 1);
        EXPECT_EQ(again->loopCount, -1);
        EXPECT_FALSE(again->execute);
        EXPECT_EQ(again->ease, &TweenEasingFunctions::Linear);
    });
}

TEST_F(TweenLiteTest, AutoCleanUpReturnsItToThePoolAfterItsCompleteCallback) {
    auto tween = Obtain();
    tween->SetDuration(0.5f).OnComplete([&](std::shared_ptr<TweenCore> sender) {
        // Still 4 here: the reset that comes with the return to the pool waits until the callback
        // is over.
        journal.push_back(std::to_string(static_cast<TweenLite<float>&>(*sender).currentValue()));
    });
    tween->SetEndValue(4).Play();
    const TweenLite<float>* const address = tween.get();
    tween.reset();
    Tick();
    Tick();
    EXPECT_THAT(journal, ElementsAre("4.000000"));
    EXPECT_EQ(TweenLite<float>::Obtain().get(), address);
}

TEST_F(TweenLiteTest, ACompleteCallbackThatReleasesAndReusesTheTweenKeepsItForItsNewOwner) {
    Values values;
    auto tween = Obtain();
    tween->SetDuration(0.25f).OnComplete([&](std::shared_ptr<TweenCore> sender) {
        static_cast<TweenLite<float>&>(*sender).Release();
        // The pool hands the same object straight back, and it carries a new owner's settings when
        // the callback returns. The finishing step must then leave it alone; a second release
        // would stop the new run, and STARTED below would fail.
        auto reused = TweenLite<float>::Obtain();
        EXPECT_EQ(reused, sender);
        reused->SetEndValue(1).SetDuration(1).OnExecute([&values](float v) { values.push_back(v); }).Play();
    });
    tween->Play();
    Tick();
    EXPECT_EQ(tween->state(), TweenState::STARTED);
    Tick();
    EXPECT_THAT(values, ElementsAre(0, 0.25f));
}

TEST_F(TweenLiteTest, APoolRefusesTheTweenItHasJustTakenBack) {
    // Counted in a pool of the process's own.
    support::InOwnProcess([&] {
        const support::LogCapture log;
        auto tween = TweenLite<float>::Obtain(false);
        tween->Release();
        // Stored twice, one tween could later be handed to two owners. The pool logs an error
        // instead and its count stays at 1.
        tween->Release();
        GlobalLogger::Release();
        EXPECT_THAT(log.messages(LogType::Error),
                    ElementsAre(testing::HasSubstr(
                        "Internal error. Trying to destroy object that is already released to pool.TweenLite<float>")));
        EXPECT_EQ(TweenLite<float>::pool().countInactive(), 1);
    });
}

TEST_F(TweenLiteTest, SyncCallbacksAreAskedAtEveryPlay) {
    Values values;
    auto tween = ZeroToTen(values);
    float start = 1;
    tween->OnSyncStartValue([&start] { return start; }).OnSyncEndValue([&start] { return start + 1; });
    tween->Play();
    start = 5;
    // Playing a tween that is already running starts it over and asks both callbacks again: start
    // 5, end 5 + 1 = 6.
    tween->Play();
    EXPECT_THAT(values, ElementsAre(1, 5));
    EXPECT_EQ(tween->endValue, 6);
}

}  // namespace
}  // namespace keln
