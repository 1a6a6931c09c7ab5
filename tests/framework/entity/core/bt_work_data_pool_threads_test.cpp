/*
 * Lets four threads take, dirty and return work data from one pool, then compares the objects they
 * saw with those the pool holds.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "framework/entity/core/bt_work_data.h"

namespace keln {
namespace {

struct Marked final : BTContext {};

TEST(BtWorkDataPool, ThreadsShareOnePoolWithoutLosingOrDoublingWorkData) {
    BtWorkDataPool pool(3);
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    std::vector<std::set<BtWorkData*>> seen(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                auto data = pool.Get();
                // A work data is used by one run at a time: nobody else may hold it now.
                EXPECT_EQ(data->GetStatus(1), CompStatus::IDLE);
                // Leaves the node dirty, so the next holder finds IDLE only if the pool reset the
                // data on its way back.
                data->GetContext<Marked>(1).setStatus(CompStatus::RUNING);
                // Each thread writes to its own set, so no lock is needed; the sets are merged
                // after the joins.
                seen[static_cast<size_t>(t)].insert(data.get());
                pool.Back(std::move(data));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<BtWorkData*> all;
    for (const auto& one : seen) all.insert(one.begin(), one.end());
    EXPECT_LE(pool.countInactive(), kThreads);
    // A lost object would make the pool smaller than the set, one stored twice would make it
    // larger.
    EXPECT_EQ(static_cast<size_t>(pool.countInactive()), all.size());
}

}  // namespace
}  // namespace keln
