/*
 * Samples the noise on a fine grid for range and smoothness, then at huge and non-finite
 * coordinates.
 */
#include "platform/math/noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace platform {
namespace {

TEST(GradientNoise, IsSmoothAcrossCellsAndFillsItsRange) {
    // A power of two, so the loops add it without rounding error.
    constexpr float kStep = 1.0f / 32;
    float lowest = 1, highest = 0, steepest = 0;
    for (float y = -5; y < 5; y += kStep) {
        for (float x = -5; x < 5; x += kStep) {
            const float value = GradientNoise(x, y);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            steepest = std::max(steepest, std::abs(GradientNoise(x + kStep, y + kStep) - value) / kStep);
        }
    }
    EXPECT_TRUE(lowest >= 0 && lowest < 0.15f) << lowest;
    EXPECT_TRUE(highest <= 1 && highest > 0.85f) << highest;
    EXPECT_LT(steepest, 3);
}

TEST(GradientNoise, StillVariesAtWallClockCoordinates) {
    std::set<float> values;
    // Floats near 1.7e9 lie 128 apart, so this is the smallest step that changes the coordinate
    // there.
    for (int step = 0; step < 50; ++step) values.insert(GradientNoise(0.33f, 10 * (1.7e9f + 128 * step)));
    EXPECT_GT(values.size(), 8u);
    // Coordinates too wild to place in a cell give the middle of the range.
    for (const float wild : {3e38f, -3e38f, INFINITY, NAN}) EXPECT_EQ(GradientNoise(wild, wild), 0.5f);
}

}  // namespace
}  // namespace platform
