#include "platform/math/quaternion.h"

#include <glm/gtc/quaternion.hpp>

// The work is done in double and rounded once, so that quarter turns and round trips come out clean.

namespace platform {
namespace {

glm::dvec3 Widen(Vector3 v) { return {v.x, v.y, v.z}; }
glm::dquat Widen(Quaternion q) { return {q.w, q.x, q.y, q.z}; }

Quaternion Narrow(const glm::dquat& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

bool HasDirection(const glm::dvec3& v) { return glm::length(v) > kDirectionEpsilon; }

glm::dquat Turn(double degrees, const glm::dvec3& unitAxis) { return glm::angleAxis(glm::radians(degrees), unitAxis); }

/// The part of +y across `direction`, so that turning about keeps upright; +x for a vertical direction.
glm::dvec3 HalfTurnAxis(const glm::dvec3& direction) {
    const glm::dvec3 upright = glm::dvec3(0, 1, 0) - direction * direction.y;
    return HasDirection(upright) ? glm::normalize(upright) : glm::dvec3(1, 0, 0);
}

float DegreesInOneTurn(double radians) {
    // Rounding noise just below zero must read as 0, not as 359.9999.
    constexpr double kNoiseDegrees = 1e-4;
    const double degrees = glm::degrees(radians);
    if (degrees < -kNoiseDegrees) return static_cast<float>(degrees + 360);
    return degrees <= 0 ? 0 : static_cast<float>(degrees);
}

}  // namespace

Quaternion Quaternion::Euler(Vector3 degrees) {
    return Narrow(Turn(degrees.y, {0, 1, 0}) * Turn(degrees.x, {1, 0, 0}) * Turn(degrees.z, {0, 0, 1}));
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    if (!HasDirection(Widen(axis))) return {};
    return Narrow(Turn(degrees, glm::normalize(Widen(axis))));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    if (!HasDirection(Widen(from)) || !HasDirection(Widen(to))) return {};
    const glm::dvec3 start = glm::normalize(Widen(from));
    const glm::dvec3 bisector = start + glm::normalize(Widen(to));
    if (!HasDirection(bisector)) return Narrow({0, HalfTurnAxis(start)});
    const glm::dvec3 halfway = glm::normalize(bisector);
    return Narrow({glm::dot(start, halfway), glm::cross(start, halfway)});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    if (!HasDirection(Widen(forward))) return {};
    const glm::dvec3 zAxis = glm::normalize(Widen(forward));
    const glm::dvec3 right = glm::cross(Widen(up), zAxis);
    if (!HasDirection(right)) return FromToRotation(Vector3::kForward, forward);
    const glm::dvec3 xAxis = glm::normalize(right);
    return Narrow(glm::quat_cast(glm::dmat3(xAxis, glm::cross(zAxis, xAxis), zAxis)));
}

Vector3 Quaternion::eulerAngles() const {
    // Below this cosine of the pitch, the rounding of the four floats decides how heading and roll are split.
    constexpr double kPoleCosine = 1e-5;
    const glm::dmat3 axes = glm::mat3_cast(glm::normalize(Widen(*this)));
    const glm::dvec3 &right = axes[0], &up = axes[1], &forward = axes[2];
    const double level = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    if (level < kPoleCosine) {
        return {forward.y < 0 ? 90.0f : 270.0f, DegreesInOneTurn(std::atan2(-right.z, right.x)), 0};
    }
    return {DegreesInOneTurn(std::atan2(-forward.y, level)), DegreesInOneTurn(std::atan2(forward.x, forward.z)),
            DegreesInOneTurn(std::atan2(right.y, up.y))};
}

Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t) {
    return Narrow(glm::slerp(glm::normalize(Widen(from)), glm::normalize(Widen(to)), static_cast<double>(t)));
}

float Angle(Quaternion a, Quaternion b) {
    // The arc cosine of the dot product would lose every angle below a few hundredths of a degree.
    const glm::dquat turn = glm::conjugate(Widen(a)) * Widen(b);
    const double halfAngle = std::atan2(glm::length(glm::dvec3(turn.x, turn.y, turn.z)), std::abs(turn.w));
    return static_cast<float>(glm::degrees(2 * halfAngle));
}

}  // namespace platform
