/*
 * Checks the seeded generator against known SplitMix64 output, then the process-wide SharedRandom,
 * whose draws also seed generators made without a seed of their own. The shared state outlives a
 * test, so a replaced source has to be taken out again.
 */
#include "platform/math/random.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/core/error.h"

namespace platform {
namespace {

TEST(Random, FollowsThePublishedSplitMix64Sequence) {
    Random random(1234567);
    for (const uint64_t bits : {6457827717110365317u, 3203168211198807973u, 9817491932198370423u}) {
        EXPECT_EQ(random.NextBits(), bits);
    }
    // The fourth output of the sequence, scaled by 2^-64 into the range from 0 to 1.
    EXPECT_NEAR(random.NextDouble(), 4593380528125082431u * 0x1p-64, 1e-15);
}

TEST(Random, IntegersCoverTheRangeEvenlyWithoutItsUpperEnd) {
    Random random(7);
    std::map<int32_t, int> counts;
    for (int i = 0; i < 50000; ++i) ++counts[random.NextInt(-2, 3)];
    EXPECT_EQ(counts.size(), 5u);
    // Each of the five values expects 10000 draws with a standard deviation of about 89, so 400
    // leaves ample room.
    for (int32_t value = -2; value < 3; ++value) EXPECT_NEAR(counts[value], 10000, 400);

    EXPECT_EQ(random.NextInt(4, 4), 4);
    EXPECT_THROW(random.NextInt(5, 4), OutOfRangeError);
}

TEST(SharedRandom, ASeedFixesItsDrawsAndTheGeneratorsMadeAfterIt) {
    const auto drawsAfter = [](uint64_t seed) {
        SharedRandom::Seed(seed);
        return std::array<double, 3>{SharedRandom::NextFloat(), Random().NextDouble(), Random().NextDouble()};
    };
    const auto draws = drawsAfter(5);
    EXPECT_EQ(drawsAfter(5), draws);
    EXPECT_NE(drawsAfter(6), draws);
    EXPECT_NE(draws[1], draws[2]);
}

TEST(SharedRandom, ASourceDrivesDrawsToTheEndsOfTheirRanges) {
    SharedRandom::SetSource([] { return 0.0; });
    EXPECT_EQ(SharedRandom::NextFloat(), 0);
    EXPECT_EQ(SharedRandom::NextInt(INT32_MIN, INT32_MAX), INT32_MIN);
    EXPECT_EQ(SharedRandom::Between(0.7f, 0.1f), 0.7f);

    // A source that returns 1 must still not yield the excluded upper end. The full int32_t range
    // also has a width that no int32_t can hold.
    SharedRandom::SetSource([] { return 1.0; });
    EXPECT_LT(SharedRandom::NextFloat(), 1);
    EXPECT_EQ(SharedRandom::NextInt(INT32_MIN, INT32_MAX), INT32_MAX - 1);
    EXPECT_EQ(SharedRandom::Between(0.7f, 0.1f), 0.1f);

    // An empty function puts the seeded sequence back in charge.
    SharedRandom::SetSource({});
    SharedRandom::Seed(3);
    EXPECT_EQ(SharedRandom::NextInt(0, 1000), Random(3).NextInt(0, 1000));
}

}  // namespace
}  // namespace platform
