#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace platform {

/// The one way from a float to an integer: truncates towards zero, stops at the ends of `Int`, and NaN gives 0.
template <std::integral Int>
constexpr Int SaturatingCast(double value) {
    using Limits = std::numeric_limits<Int>;
    // Both bounds are zero or a power of two, so they are exact as doubles. A 64-bit maximum itself is not.
    constexpr double kLowest = static_cast<double>(Limits::min());
    constexpr double kPastHighest = 2.0 * static_cast<double>(Limits::max() / 2 + 1);
    if (value >= kPastHighest) return Limits::max();
    if (value > kLowest) return static_cast<Int>(value);
    return value <= kLowest ? Limits::min() : Int{0};
}

/// The nearest whole number; a tie goes to the even one. Nothing in the process changes the default rounding mode.
inline float RoundHalfEven(float value) { return std::rint(value); }
inline double RoundHalfEven(double value) { return std::rint(value); }

/// These saturate, and NaN gives 0.
inline int32_t RoundToInt(double value) { return SaturatingCast<int32_t>(RoundHalfEven(value)); }
inline int32_t FloorToInt(double value) { return SaturatingCast<int32_t>(std::floor(value)); }
inline int32_t CeilToInt(double value) { return SaturatingCast<int32_t>(std::ceil(value)); }

}  // namespace platform
