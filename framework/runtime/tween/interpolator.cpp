/*
 * Blends a start and an end value component by component as start + (end - start) * time. Progress
 * outside 0..1 extrapolates, except for colours. No blend keeps state between calls, which is what
 * lets one shared object serve many tweens.
 */
#include "framework/runtime/tween/interpolator.h"

#include <algorithm>
#include <bit>

#include "platform/core/numeric.h"

namespace keln {
namespace {

float Blend(float start, float end, float time) { return start + (end - start) * time; }

}  // namespace

int32_t IntInterpolator::Add(int32_t lhs, int32_t rhs) const {
    // Unsigned addition wraps, whereas overflow of a signed sum would be undefined behaviour.
    return std::bit_cast<int32_t>(std::bit_cast<uint32_t>(lhs) + std::bit_cast<uint32_t>(rhs));
}

int32_t IntInterpolator::Interpolate(int32_t startValue, int32_t endValue, float time) {
    const auto difference =
        std::bit_cast<int32_t>(std::bit_cast<uint32_t>(endValue) - std::bit_cast<uint32_t>(startValue));
    // Single precision holds whole numbers exactly only up to 16777216, so larger values can lose
    // their low digits even at time 0.
    const float value = static_cast<float>(difference) * time + static_cast<float>(startValue);
    return RoundToInt(value);
}

Vector2 Vector2Interpolator::Interpolate(Vector2 s, Vector2 e, float time) {
    return {Blend(s.x, e.x, time), Blend(s.y, e.y, time)};
}

Vector3 Vector3Interpolator::Interpolate(Vector3 s, Vector3 e, float time) {
    return {Blend(s.x, e.x, time), Blend(s.y, e.y, time), Blend(s.z, e.z, time)};
}

Vector4 Vector4Interpolator::Interpolate(Vector4 s, Vector4 e, float time) {
    return {Blend(s.x, e.x, time), Blend(s.y, e.y, time), Blend(s.z, e.z, time), Blend(s.w, e.w, time)};
}

Rect RectInterpolator::Add(Rect lhs, Rect rhs) const {
    return {lhs.x + rhs.x, lhs.y + rhs.y, lhs.width + rhs.width, lhs.height + rhs.height};
}

Rect RectInterpolator::Interpolate(Rect s, Rect e, float time) {
    return {Blend(s.x, e.x, time), Blend(s.y, e.y, time), Blend(s.width, e.width, time),
            Blend(s.height, e.height, time)};
}

Color ColorInterpolator::Add(Color lhs, Color rhs) const { return lhs + rhs; }

Color ColorInterpolator::Interpolate(Color s, Color e, float time) {
    // An eased overshoot such as 1.0877 therefore holds the end colour and does not run past it.
    const float t = std::clamp(time, 0.0f, 1.0f);
    return {Blend(s.r, e.r, t), Blend(s.g, e.g, t), Blend(s.b, e.b, t), Blend(s.a, e.a, t)};
}

// Corrects the difference by one full turn when it exceeds half a turn. From 10 to 350 the
// difference is 340, so the angle runs down by 20 and ends at -10.
float EulerInterpolator::lerp(float a, float b, float t) {
    const float d = b - a;
    if (d < -180) return a + (360 - a + b) * t;
    if (d > 180) return a - (360 - b + a) * t;
    return a + d * t;
}

Vector3 EulerInterpolator::Interpolate(Vector3 s, Vector3 e, float time) {
    return {lerp(s.x, e.x, time), lerp(s.y, e.y, time), lerp(s.z, e.z, time)};
}

}  // namespace keln
