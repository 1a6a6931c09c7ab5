/*
 * Recomputes fresh colour matrices on four threads at once, so that working state shared between
 * instances would show up as a wrong offset.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "framework/foundation/math/color_matrix.h"

namespace keln {
namespace {

TEST(ColorMatrix, ThreadsRecomputeTheirOwnMatricesSafely) {
    std::vector<std::thread> threads;
    std::atomic<int> wrong = 0;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&wrong, t] {
            for (int round = 0; round < 200; ++round) {
                ColorMatrix matrix(0, 0, 0.25f * static_cast<float>(t), 0);
                // The brightness differs by 0.25 from thread to thread, far above the tolerance,
                // so a neighbour's value cannot pass.
                if (std::abs(matrix.GetOffset().x - 0.25f * static_cast<float>(t)) > 1e-5f) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace keln
