/*
 * Maps linear progress to eased progress with stateless formulas, and picks one of them by its
 * ease number. The in-out kinds double the progress: the first half runs the ease-in shape at half
 * height, the second half a shifted ease-out shape, and the two meet at 0.5. `GetFunction` indexes
 * a table by the enum's number, so the table's order and the numbers of `EaseType` must change
 * together.
 */
#include "framework/runtime/tween/easing.h"

#include <array>
#include <cmath>
#include <string>

namespace keln::TweenEasingFunctions {
namespace {

// Short decimals, not π: the tables were tuned with these, so SineEaseIn(1) is 0.9999997 and not 1.
constexpr float PI_F = 3.141593f;
constexpr float HALF_PI_F = 1.570796f;

// An odd power keeps the sign of a negative base, which the ease-out forms need: at t = 0.5,
// Cube(-0.5) + 1 is 0.875. An even power loses it, so the quartic forms negate instead: -(0.0625 -
// 1) is 0.9375.
float Cube(float v) { return v * v * v; }
float Fourth(float v) { return v * v * v * v; }
float Fifth(float v) { return v * v * v * v * v; }

}  // namespace

float Linear(float t) { return t; }

// Four parabolas of equal steepness, each lifted so that its edges reach 1. At t = 0.5 the second
// gives 0.015625 + 0.75 = 0.765625.
float Bounce(float t) {
    if (t < 0.3636364f) return t * 7.5625f * t;
    if (t < 0.7272727f) {
        const float u = t - 0.5454546f;
        return u * (u * 7.5625f) + 0.75f;
    }
    // Only this threshold is the exact quotient 2.5 / 2.75, compared in double.
    if (static_cast<double>(t) < 2.5 / 2.75) {
        const float u = t - 0.8181818f;
        return u * (u * 7.5625f) + 0.9375f;
    }
    const float u = t - 0.9545454f;
    return u * (u * 7.5625f) + 0.984375f;
}

// Negative until t is about 0.63: t = 0.5 gives -0.0877, so the tween first backs away from its
// start.
float EaseInBack(float t) { return t * t * (2.70158f * t - 1.70158f); }

float EaseOutBack(float t) {
    const float u = t - 1;
    return u * u * (2.70158f * u + 1.70158f) + 1;
}

float EaseInOutBack(float t) {
    const float v = 2 * t;
    // The two factors differ by 1, which makes both halves give 0.5 at v = 1.
    if (v < 1) return 0.5f * v * v * (3.5949094f * v - 2.5949094f);
    const float w = v - 2;
    return 0.5f * (w * w * (3.5949094f * w + 2.5949094f) + 2);
}

// Needs t within -1..1; beyond that the root is taken of a negative number and gives NaN.
float EaseInCirc(float t) { return -(std::sqrt(1 - t * t) - 1); }

float EaseOutCirc(float t) {
    const float u = t - 1;
    return std::sqrt(1 - u * u);
}

float EaseInOutCirc(float t) {
    const float v = 2 * t;
    if (v < 1) return -0.5f * (std::sqrt(1 - v * v) - 1);
    const float w = v - 2;
    return 0.5f * (std::sqrt(1 - w * w) + 1);
}

float EaseInCubic(float t) { return Cube(t); }

float EaseOutCubic(float t) { return Cube(t - 1) + 1; }

float EaseInOutCubic(float t) {
    const float v = 2 * t;
    if (v < 1) return 0.5f * Cube(v);
    return 0.5f * (Cube(v - 2) + 2);
}

float EaseInExpo(float t) { return std::pow(2.0f, 10 * (t - 1)); }

float EaseOutExpo(float t) { return 1 - std::pow(2.0f, -10 * t); }

float EaseInOutExpo(float t) {
    const float a = 2 * t - 1;
    if (2 * t < 1) return 0.5f * std::pow(2.0f, 10 * a);
    return 0.5f * (2 - std::pow(2.0f, -10 * a));
}

float EaseInQuad(float t) { return t * t; }

float EaseOutQuad(float t) { return -(t - 2) * t; }

float EaseInOutQuad(float t) {
    const float v = 2 * t;
    if (v < 1) return 0.5f * v * v;
    const float u = v - 1;
    return -0.5f * (u * (u - 2) - 1);
}

float EaseInQuart(float t) { return Fourth(t); }

float EaseOutQuart(float t) { return -(Fourth(t - 1) - 1); }

float EaseInOutQuart(float t) {
    const float v = 2 * t;
    if (v < 1) return 0.5f * Fourth(v);
    return -0.5f * (Fourth(v - 2) - 2);
}

float EaseInQuint(float t) { return Fifth(t); }

float EaseOutQuint(float t) { return Fifth(t - 1) + 1; }

float EaseInOutQuint(float t) {
    const float v = 2 * t;
    if (v < 1) return 0.5f * Fifth(v);
    return 0.5f * (Fifth(v - 2) + 2);
}

float EaseInSine(float t) { return 1 - std::cos(t * HALF_PI_F); }

float EaseOutSine(float t) { return std::sin(t * HALF_PI_F); }

float EaseInOutSine(float t) { return -0.5f * (std::cos(t * PI_F) - 1); }

// The clamp also keeps the base of `pow` from going negative, where a power of 2.2 is NaN. At c =
// 1 that power is 0, so the sine drops out and the result is exactly 1.
float Spring(float t) {
    const float c = t < 0 ? 0 : t > 1 ? 1 : t;
    const float a = std::sin(c * PI_F * (c * (c * (c * 2.5f)) + 0.2f));
    return ((1 - c) * 1.2f + 1) * (c + std::pow(1 - c, 2.2f) * a);
}

TweenEasingCallback GetFunction(EaseType easeType) {
    // With fewer than 28 initializers the remaining slots would be null pointers, not a compile
    // error.
    static constexpr std::array<TweenEasingCallback, 28> kTable = {
        Linear,        Bounce,         EaseInBack,    EaseOutBack,    EaseInOutBack, EaseInCirc,     EaseOutCirc,
        EaseInOutCirc, EaseInCubic,    EaseOutCubic,  EaseInOutCubic, EaseInExpo,    EaseOutExpo,    EaseInOutExpo,
        EaseInQuad,    EaseOutQuad,    EaseInOutQuad, EaseInQuart,    EaseOutQuart,  EaseInOutQuart, EaseInQuint,
        EaseOutQuint,  EaseInOutQuint, EaseInSine,    EaseOutSine,    EaseInOutSine, Spring,         Linear,
    };
    const auto index = static_cast<int32_t>(easeType);
    // Both bounds are tested while the index is signed, because an `EaseType` can carry any 32-bit
    // number.
    if (index < 0 || index >= static_cast<int32_t>(kTable.size())) {
        throw NotImplementedError("The method or operation is not implemented. (ease type " + std::to_string(index) +
                                  ")");
    }
    return kTable[static_cast<size_t>(index)];
}

}  // namespace keln::TweenEasingFunctions
