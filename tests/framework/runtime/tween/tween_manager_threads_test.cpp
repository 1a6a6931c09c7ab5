/*
 * Runs registration and updating of tweens against each other on two threads, then checks what is
 * left registered. One thread puts 200 shared items through fifty rounds of adding all and
 * removing the even-indexed ones, while the test's own thread keeps ticking. After the join the
 * odd-indexed hundred must remain.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/runtime/tween/tween_manager.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

/// Counts its steps; the manager's lock is all that guards it.
struct Counted final : ITweenUpdatable {
    void Update() override { ++steps; }
    int steps = 0;
};

TEST(TweenManagerThreads, AnotherThreadAddsAndRemovesBetweenPasses) {
    support::StartDrivenPlatform();
    TweenManager::Tick(10);
    std::vector<std::shared_ptr<Counted>> items;
    for (int index = 0; index < 200; ++index) items.push_back(std::make_shared<Counted>());
    std::atomic<bool> done = false;
    std::thread other([&] {
        for (int round = 0; round < 50; ++round) {
            for (const auto& item : items) TweenManager::Add(item);
            // From the second round on, the odd items are added while still registered, so the
            // final count of 100 also shows that a repeated add makes no second entry.
            for (size_t index = 0; index < items.size(); index += 2) TweenManager::Remove(*items[index]);
        }
        done = true;
    });
    double now = 10;
    while (!done) TweenManager::Tick(now += 0.01);
    other.join();
    // The loop above may stop before a pass has seen the last changes, so this tick, after the
    // join, is the first one sure to follow all of them.
    TweenManager::Tick(now += 0.01);
    EXPECT_EQ(TweenManager::count(), 100);
    for (size_t index = 0; index < items.size(); ++index) {
        EXPECT_EQ(TweenManager::Contains(*items[index]), index % 2 == 1) << index;
    }
    EXPECT_GT(items[1]->steps, 0);
    // The manager is the process's.
    for (const auto& item : items) TweenManager::Remove(*item);
    TweenManager::Tick(now += 0.01);
    EXPECT_EQ(TweenManager::count(), 0);
}

}  // namespace
}  // namespace keln
