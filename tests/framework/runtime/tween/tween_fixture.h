#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "framework/runtime/ticker/time_scale.h"
#include "framework/runtime/tween/tween_manager.h"
#include "tests/support/driven_frames.h"

namespace keln {

/// Drives the tween manager by hand, from a wall time of its own, and keeps a journal of what tweens report.
class TweenTest : public testing::Test {
protected:
    void SetUp() override {
        support::StartDrivenPlatform();
        TweenManager::Tick(now);
    }
    void TearDown() override { TimeScalar::setTimeScale(1); }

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
};

}  // namespace keln
