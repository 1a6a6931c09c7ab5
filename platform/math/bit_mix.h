#pragma once

#include <cstdint>

namespace platform::detail {

/// 2^64 divided by the golden ratio. Odd, so that stepping by it visits every 64-bit value.
inline constexpr uint64_t kGoldenStep = 0x9E3779B97F4A7C15;

/// The output function of SplitMix64: one-to-one, and every input bit flips about half of the output bits.
constexpr uint64_t MixBits(uint64_t bits) {
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
}

}  // namespace platform::detail
