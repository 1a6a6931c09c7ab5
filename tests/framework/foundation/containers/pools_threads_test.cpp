/*
 * Races six threads against a shared list pool and then against one object pool, and checks after
 * the joins that no item was in two hands and none still counts as active. In both tests a barrier
 * releases the threads together, so that their first calls overlap.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include "framework/foundation/containers/list_pool.h"
#include "framework/foundation/containers/object_pool.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

constexpr int kThreads = 6;
constexpr int kRounds = 3000;

// The threads start together, so the pools are made by a race of first uses: in a process of its own.
TEST(PoolThreads, EachListGoesToOneThreadAtATime) {
    support::InOwnProcess([&] {
        std::barrier start(kThreads);
        std::atomic<int> clashes = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                for (int round = 0; round < kRounds; ++round) {
                    RecycleListVO<int64_t> scratch;
                    auto& list = scratch.list();
                    if (!list.empty()) ++clashes;
                    // The list is filled with the thread's own number; after the yield, any other
                    // number in it means that a second thread was given the same list.
                    list.assign(3, t);
                    std::this_thread::yield();
                    for (int64_t value : list) clashes += value != t;
                }
            });
        }
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(clashes, 0);
        // A thread holds one list at a time, so at most six are out together and reuse of returned
        // lists needs no seventh.
        EXPECT_LE(ListPool<int64_t>::countAll(), kThreads);
        EXPECT_EQ(ListPool<int64_t>::countActive(), 0);
    });
}

TEST(PoolThreads, CallbacksRunUnderThePoolsLock) {
    struct Item {
        int holders = 0;
    };
    int inside = 0;  // Only ever touched under the pool's lock.
    ObjectPool<Item> pool([&](Item& item) { ++inside, ++item.holders; }, [&](Item& item) { --inside, --item.holders; },
                          [&](Item& item) { ++inside, ++item.holders; });
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) pool.Release(pool.Get());
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(pool.countActive(), 0);
    // Hand-outs add 1 and releases take it off again, so an idle item stands at 0 and TryGet's
    // callback lifts it to 1.
    std::shared_ptr<Item> item;
    while (pool.TryGet(item)) EXPECT_EQ(item->holders, 1);
}

}  // namespace
}  // namespace keln
