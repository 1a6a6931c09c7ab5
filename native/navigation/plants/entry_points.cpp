// Plants bending away from whatever walks through them. Nothing is kept between calls but the caller's tables.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "native/navigation/geometry/nvec.h"
#include "native/tarnvek.h"

using namespace tarnvek;

namespace {

// The two flags are independent bits: a call in which the last plant settles can return both, and
// a call with no plants returns only this one.
constexpr int32_t kAtRestFlag = 1;
constexpr int32_t kChangedFlag = 2;
/// A force, or a change of one, whose square is below this cannot be seen.
constexpr double kNegligible = 1e-6;
/// Floats in a source and in an output entry.
constexpr ptrdiff_t kStride = 4;

enum class Addressing { PerVertex, PerInstance };

NVec Load(const float* xyz) { return {xyz[0], xyz[1], xyz[2]}; }

void Store(const NVec& v, float* xyz) {
    const cpp_vector3 narrow = v.Export();
    xyz[0] = narrow.x;
    xyz[1] = narrow.y;
    xyz[2] = narrow.z;
}

// Sums one push for each source in range. The range test is a square in x and z that ignores
// height, and distance does not weaken the push: a source with reach 2 at strength 0.5 adds the
// unit direction times 1, whether near or at the edge.
NVec TotalPush(const NVec& position, const float* sources, int32_t sourceCount, double strength) {
    NVec push;
    for (int32_t i = 0; i < sourceCount; ++i) {
        const float* source = sources + i * kStride;
        const NVec away = position - Load(source);
        const double reach = source[3];
        if (std::abs(away.x) <= reach && std::abs(away.z) <= reach) push = push + away.Unit() * reach * strength;
    }
    return push;
}

int32_t UpdateForces(Addressing addressing, PlantInstance* plants, int32_t count, const float* sources,
                     int32_t sourceCount, float* output, float strength, float recovery) {
    const bool perInstance = addressing == Addressing::PerInstance;
    const double rate = std::clamp(recovery, 0.0f, 1.0f);
    bool changed = false, atRest = true;
    for (int32_t i = 0; i < count; ++i) {
        PlantInstance& plant = plants[i];
        const NVec old = Load(plant.force);
        NVec force = TotalPush(Load(plant.position), sources, sourceCount, strength);
        // A stronger push takes hold at once; an equal or weaker one is approached by the share
        // `rate`. With no push and a rate of 0.25, a force of length 1 goes to 0.75, then to
        // 0.5625. A rate of 0 holds the old force.
        if (force.Sqr() <= old.Sqr()) force = old + (force - old) * rate;
        if (perInstance ? force.Sqr() < kNegligible : force.Sqr() <= 0) force = {};

        // Output and plant.force are written together or not at all, so a change too small to see
        // leaves both as they were.
        if ((old - force).Sqr() >= kNegligible) {
            // Per vertex, a plant with start 10 and numVertices 3 fills entries 10 to 12, which
            // begin at floats 40, 44 and 48; the fourth float of each is left alone.
            const ptrdiff_t first = perInstance ? i : plant.start;
            const ptrdiff_t entries = perInstance ? 1 : plant.numVertices;
            for (ptrdiff_t entry = first; entry < first + entries; ++entry) Store(force, output + entry * kStride);
            Store(force, plant.force);
            changed = true;
        }
        atRest = atRest && force.Sqr() < kNegligible;
    }
    return (changed ? kChangedFlag : 0) | (atRest ? kAtRestFlag : 0);
}

}  // namespace

int32_t plant_updateforce(PlantInstance* plants, int32_t count, const float* sources, int32_t sourceCount,
                          float* output, float strength, float recovery) {
    return UpdateForces(Addressing::PerVertex, plants, count, sources, sourceCount, output, strength, recovery);
}

int32_t plant_updateforce_gpuinstancing(PlantInstance* plants, int32_t count, const float* sources, int32_t sourceCount,
                                        float* output, float strength, float recovery) {
    return UpdateForces(Addressing::PerInstance, plants, count, sources, sourceCount, output, strength, recovery);
}
