/*
 * Runs four threads that share one word filter while each loads and disposes its own, and checks
 * that no result is affected by the others.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/native/sensitive/filter_probe.h"

namespace {

using namespace probe;

TEST(WordFilterThreads, OneFilterServesManyThreadsWhileOthersComeAndGo) {
    const intptr_t shared = LoadWords("ab;abc;ế");
    const auto work = [shared] {
        for (int round = 0; round < 300; ++round) {
            const intptr_t own = LoadWords("x;ba");
            ASSERT_EQ(Censored(shared, "baxbếc"), "b*x***");
            ASSERT_EQ(Censored(own, "baxbếc"), "***bếc");
            sensitive_dispose(own);
        }
    };
    // Each jthread joins when the array is destroyed, so the test waits here.
    const std::jthread threads[] = {std::jthread(work), std::jthread(work), std::jthread(work), std::jthread(work)};
}

}  // namespace
