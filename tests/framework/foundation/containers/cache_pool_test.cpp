/*
 * Numbers objects as they are made, so that the order in which CachePool hands them out and the
 * moments at which it refills can be read from their serials. The item added last is served first,
 * whether the pool made it or a caller gave it back.
 */
#include "framework/foundation/containers/cache_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace keln {
namespace {

int made = 0;

struct Counted : IRecycle {
    int serial = made++;
    int resets = 0;
    void Reset() override { ++resets; }
};

TEST(CachePool, SmallSizeAndStepBecomeTenAndComeOutLastMadeFirst) {
    made = 0;
    CachePool<Counted> pool(3, 0);
    EXPECT_EQ(made, 10);
    for (int expected = 9; expected >= 0; --expected) {
        const auto item = pool.Get();
        EXPECT_EQ(item->serial, expected);
        EXPECT_EQ(item->resets, 1);
    }
    // The first ten, 0 to 9, are used up, so this call makes ten more, 10 to 19, and hands out the
    // last.
    EXPECT_EQ(pool.Get()->serial, 19);
    EXPECT_EQ(made, 20);
}

TEST(CachePool, ReturnedItemComesOutFirstAndFullArrayGrows) {
    CachePool<Counted> pool(10, 10);
    const auto extra = std::make_shared<Counted>();
    pool.Back(extra);  // Ten wait already: the array grows to 20.
    EXPECT_EQ(pool.Get(), extra);
    EXPECT_EQ(extra->resets, 1);
    std::vector<std::shared_ptr<Counted>> out;
    for (int i = 0; i < 10; ++i) out.push_back(pool.Get());
    for (auto& item : out) pool.Back(item);
    pool.Back(extra);
    pool.Back(extra);  // No check: it waits twice.
    EXPECT_EQ(pool.Get(), extra);
    EXPECT_EQ(pool.Get(), extra);
    EXPECT_EQ(pool.Get(), out.back());
}

TEST(CachePool, StepLargerThanTheArrayRefillsWithoutOverrun) {
    made = 0;
    CachePool<Counted> pool(10, 25);
    for (int i = 0; i < 10; ++i) pool.Get();
    // The refill makes serials 10 to 34, more than the first array of ten could hold. 34 comes out
    // here and the next 24 calls use up the rest, so the count stays at 35.
    EXPECT_EQ(pool.Get()->serial, 34);
    for (int i = 0; i < 24; ++i) pool.Get();
    EXPECT_EQ(made, 35);
}

}  // namespace
}  // namespace keln
