#pragma once

#include <cmath>
#include <numbers>

namespace platform {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegreesToRadians = kPi / 180;
inline constexpr float kRadiansToDegrees = 57.29578f;

/// Unlike std::clamp the bounds may be crossed: `low` is tested first. NaN passes through.
template <class Number>
constexpr Number Clamp(Number value, Number low, Number high) {
    return value < low ? low : value > high ? high : value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float LerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }
/// `t` is clamped to [0, 1], as in every `Lerp` here.
constexpr float Lerp(float from, float to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }

/// Where `value` lies between the two, in [0, 1]. 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

/// `value` wrapped into [0, length]. Rounding can give `length` itself for a value just below a multiple of it.
inline float Repeat(float value, float length) {
    return Clamp(value - std::floor(value / length) * length, 0.0f, length);
}

}  // namespace platform
