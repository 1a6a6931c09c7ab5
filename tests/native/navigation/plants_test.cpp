/*
 * Checks how plants bend away from moving sources and return to rest, for the plain and the
 * instanced update. Both return bit flags and write forces into groups of four floats; a
 * pre-filled 9 marks what was not written.
 */
#include <gmock/gmock.h>

#include <vector>

#include "native/tarnvek.h"

namespace {

using testing::ElementsAre;
using testing::FloatEq;
using testing::Pointwise;

constexpr int32_t kAtRest = 1, kChanged = 2;

TEST(Plants, SourcesInReachPushEquallyHardAndOnlyTheNamedEntriesAreWritten) {
    PlantInstance plants[] = {{{0, 0, 0}, {}, 1, 2}, {{50, 0, 0}, {}, 0, 1}, {{-6, 4, 0}, {}, 3, 0}};
    const float sources[] = {
        -3, 4, 0,  3,     // At the very edge of its reach, and from above.
        0,  0, 0,  2,     // On the plant, so with no direction.
        0,  0, -1, 1,     // Near, but no harder for it.
        0,  0, 2,  1.9f,  // Out of reach.
    };
    std::vector<float> output(16, 9);
    EXPECT_EQ(plant_updateforce(plants, 3, sources, 4, output.data(), 5, 0.5f), kChanged);
    // The first source adds 15 along (3, -4, 0) / 5, the third adds 5 along z, so the force is (9,
    // -12, 5). Its x equals the fill value by coincidence, and the fourth float of each group is
    // left alone.
    EXPECT_THAT(output, Pointwise(FloatEq(), {9, 9, 9, 9, 9, -12, 5, 9, 9, -12, 5, 9, 9, 9, 9, 9}));
    // This plant names no entries, yet its own force is updated.
    EXPECT_THAT(plants[2].force, ElementsAre(-15, 0, 0));
    EXPECT_EQ(plant_updateforce(plants, 3, sources, 4, output.data(), 5, 0.5f), 0);
    EXPECT_EQ(plant_updateforce(nullptr, -1, nullptr, 0, nullptr, 5, 0.5f), kAtRest);
}

TEST(Plants, RelaxAtTheRecoveryRateAndSnapToRestOnlyPerInstance) {
    const auto relax = [](auto update, float force, float recovery) {
        PlantInstance plant{{}, {force, 0, 0}, 1, 1};
        float output[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        const int32_t flags = update(&plant, 1, nullptr, 0, output, 1, recovery);
        return std::tuple(flags, plant.force[0], output[0], output[4]);
    };
    using testing::FieldsAre;
    // 4 * (1 - 0.25) = 3. The plain update writes the entry that the plant names, the instanced
    // one writes entry 0.
    EXPECT_THAT(relax(plant_updateforce, 4, 0.25f), FieldsAre(kChanged, 3, 9, 3));
    EXPECT_THAT(relax(plant_updateforce_gpuinstancing, 4, 0.25f), FieldsAre(kChanged, 3, 3, 9));
    // A recovery below 0 acts as 0 and one above 1 acts as 1.
    EXPECT_THAT(relax(plant_updateforce, 4, -1), FieldsAre(0, 4, 9, 9));
    EXPECT_THAT(relax(plant_updateforce, 4, 7), FieldsAre(kChanged | kAtRest, 0, 9, 0));
    EXPECT_THAT(relax(plant_updateforce, 0.0015f, 0.5f), FieldsAre(kAtRest, 0.0015f, 9, 9));
    EXPECT_THAT(relax(plant_updateforce_gpuinstancing, 0.0015f, 0.5f), FieldsAre(kChanged | kAtRest, 0, 0, 9));
}

}  // namespace
