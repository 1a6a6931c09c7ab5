/*
 * Draws from the shared generator on several threads and compares the total with that of one
 * private generator with the same seed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/math/random.h"

namespace platform {
namespace {

TEST(SharedRandom, ThreadsShareOneSequenceWithoutLosingADraw) {
    constexpr int kThreads = 4;
    constexpr int kDraws = 5000;
    SharedRandom::Seed(9);
    std::atomic<int64_t> sum = 0;
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            for (int draw = 0; draw < kDraws; ++draw) sum += SharedRandom::NextInt(0, INT32_MAX);
        });
    }
    // Destroying the jthreads joins them, so the sum is complete before it is compared.
    threads.clear();

    Random alone(9);
    // The order of draws between threads is open, but a sum does not depend on it; a lost or
    // repeated draw would leave a remainder.
    for (int draw = 0; draw < kThreads * kDraws; ++draw) sum -= alone.NextInt(0, INT32_MAX);
    EXPECT_EQ(sum, 0);
}

}  // namespace
}  // namespace platform
