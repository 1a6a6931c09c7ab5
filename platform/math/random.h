#pragma once

#include <cstdint>

#include "platform/core/delegate.h"

namespace platform {

/// A pseudo-random sequence (SplitMix64) that is the same for one seed on every device. Not for secrets. It belongs
/// to one thread at a time; a copy goes on from the same place.
class Random {
public:
    /// Takes its seed from the shared source, so that seeding that fixes this too.
    Random();
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t NextBits();
    /// In [0, 1).
    double NextDouble();
    /// In [min, max); `min` when the two are equal. Throws `OutOfRangeError` when `min` is above `max`.
    int32_t NextInt(int32_t min, int32_t max);

private:
    uint64_t state_;
};

/// The process-wide source. Any thread may draw. It starts from a different seed in every run.
namespace SharedRandom {

/// In [0, 1).
float NextFloat();
/// As `Random::NextInt`.
int32_t NextInt(int32_t min, int32_t max);
/// Both ends included, in either order.
float Between(float from, float to);

void Seed(uint64_t seed);
/// While a source is set, each draw asks it for its place in the range: 0 is the lowest result and 1 the highest. It
/// is called by one thread at a time and must not draw itself. An empty one goes back to the generator.
void SetSource(Delegate<double()> source);

}  // namespace SharedRandom
}  // namespace platform
