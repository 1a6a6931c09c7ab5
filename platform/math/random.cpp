/*
 * Turns a stepped and mixed 64-bit state into fractions, and fractions into ranges. The shared
 * functions draw from one process-wide state under its mutex, where an installed source replaces
 * the fraction but not the bits that seed a default-constructed `Random`.
 */
#include "platform/math/random.h"

#include <fmt/core.h>

#include <algorithm>
#include <mutex>
#include <random>

#include "platform/core/error.h"
#include "platform/core/numeric.h"
#include "platform/math/bit_mix.h"

namespace platform {
namespace {

uint64_t SeedFromDevice() {
    std::random_device device;
    return uint64_t{device()} << 32 | device();
}

struct SharedState {
    std::mutex mutex;
    // The explicit seed matters: the default constructor would call `Shared` again while its
    // static is still being initialised.
    Random generator{SeedFromDevice()};
    Delegate<double()> source;
};

SharedState& Shared() {
    static SharedState state;
    return state;
}

uint64_t DrawSharedSeed() {
    SharedState& shared = Shared();
    const std::lock_guard lock(shared.mutex);
    return shared.generator.NextBits();
}

double DrawSharedFraction() {
    SharedState& shared = Shared();
    const std::lock_guard lock(shared.mutex);
    // The source runs with the mutex held. It may give exactly 1, which the generator cannot, so
    // `IntAt` and `NextFloat` guard their open upper end.
    return shared.source ? std::clamp(shared.source(), 0.0, 1.0) : shared.generator.NextDouble();
}

// A fraction has 53 bits and a range at most 32, so no result is favoured by more than one part in two million.
int32_t IntAt(double fraction, int32_t min, int32_t max) {
    if (min > max) throw OutOfRangeError(fmt::format("Random range from {} to {}: min is above max", min, max));
    if (min == max) return min;
    // Widened first, as the span of the full `int32_t` range does not fit in 32 signed bits.
    const int64_t count = int64_t{max} - min;
    const auto offset = SaturatingCast<int64_t>(fraction * static_cast<double>(count));
    // A fraction of 1 over [0, 10) gives offset 10, cut here to 9.
    return static_cast<int32_t>(min + std::min(offset, count - 1));
}

}  // namespace

Random::Random() : state_(DrawSharedSeed()) {}

uint64_t Random::NextBits() { return detail::MixBits(state_ += detail::kGoldenStep); }

double Random::NextDouble() { return static_cast<double>(NextBits() >> 11) * 0x1p-53; }

int32_t Random::NextInt(int32_t min, int32_t max) { return IntAt(NextDouble(), min, max); }

namespace SharedRandom {

float NextFloat() {
    // Narrowing to float can round a fraction just under 1 up to 1; this is the largest float
    // below it.
    constexpr float kJustBelowOne = 1 - 0x1p-24f;
    return std::min(static_cast<float>(DrawSharedFraction()), kJustBelowOne);
}

int32_t NextInt(int32_t min, int32_t max) { return IntAt(DrawSharedFraction(), min, max); }

float Between(float from, float to) { return static_cast<float>(std::lerp(from, to, DrawSharedFraction())); }

void Seed(uint64_t seed) {
    SharedState& shared = Shared();
    const std::lock_guard lock(shared.mutex);
    shared.generator = Random(seed);
}

void SetSource(Delegate<double()> source) {
    SharedState& shared = Shared();
    const std::lock_guard lock(shared.mutex);
    shared.source = std::move(source);
}

}  // namespace SharedRandom
}  // namespace platform
