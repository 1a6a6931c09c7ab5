#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/runtime/ticker/time_scale.h"
#include "framework/runtime/tween/tween_manager.h"
#include "tests/support/driven_frames.h"

namespace keln {

/// Drives the tween manager by hand, from a wall time of its own, and keeps a journal of what tweens report.
///
/// The manager and the pools outlive the test, and its callbacks point into the test's frame: every tween the test
/// `Keep`s loses its callbacks and stops when the test ends, so that none plays on into the next test.
class TweenTest : public testing::Test {
protected:
    void SetUp() override {
        support::StartDrivenPlatform();
        TweenManager::Tick(now);
    }
    void TearDown() override {
        for (const std::weak_ptr<TweenCore>& kept : kept_) {
            const std::shared_ptr<TweenCore> tween = kept.lock();
            if (!tween) continue;
            // Silenced first: stopping fires the stop callback, whose captures may have gone with the test body.
            tween->OnComplete({}).OnLoopComplete({}).OnPaused({}).OnResumed({}).OnStart({}).OnStop({});
            // Not every kind stops when it is reset.
            tween->Stop();
            tween->Reset();
        }
        kept_.clear();
        TimeScalar::setTimeScale(1);
    }

    /// `tween`, to be stopped and emptied of its callbacks when the test ends.
    template <class Tween>
    std::shared_ptr<Tween> Keep(std::shared_ptr<Tween> tween) {
        kept_.push_back(tween);
        return tween;
    }

    /// One manager tick, `seconds` after the last.
    void Tick(double seconds = 0.25) {
        now += seconds;
        TweenManager::Tick(now);
    }

    /// A callback that notes `what` in the journal.
    TweenCallback Note(std::string what) {
        return [this, what](std::shared_ptr<TweenCore>) { journal.push_back(what); };
    }

    double now = 1'000;
    std::vector<std::string> journal;

private:
    // Weak: a test may rely on its tween's last owner letting go.
    std::vector<std::weak_ptr<TweenCore>> kept_;
};

}  // namespace keln
