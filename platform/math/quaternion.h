#pragma once

#include "platform/math/vector.h"

namespace platform {

/// A rotation. Angles are degrees; a positive one about y turns +z toward +x. Euler angles apply z, then x, then y.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static const Quaternion kIdentity;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }
    /// Identity when the axis has no direction.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// The shortest turn between two directions. Identity when either is zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// Turns +z onto `forward`, and +y as near to `up` as that allows. Identity when `forward` has no direction; the
    /// shortest turn when `up` is zero or parallel to it.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::kUp);

    /// Each in [0, 360). Looking straight up or down, z is 0 and y carries the whole turn.
    Vector3 eulerAngles() const;

    constexpr bool operator==(const Quaternion&) const = default;
};

inline constexpr Quaternion Quaternion::kIdentity;

/// `b` first, then `a`.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
constexpr Quaternion& operator*=(Quaternion& a, Quaternion b) { return a = a * b; }

constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 axis(q.x, q.y, q.z);
    const Vector3 sideways = Cross(axis, v) * 2;
    return v + sideways * q.w + Cross(axis, sideways);
}

constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
/// Of a unit quaternion.
constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }

/// Identity when `q` is next to zero or not a number.
inline Quaternion Normalized(Quaternion q) {
    const float length = std::sqrt(Dot(q, q));
    if (!(length > kDirectionEpsilon)) return {};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

/// Along the shorter arc at constant speed; outside [0, 1] the turn goes on. The ends are normalised first.
Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t);
inline Quaternion Slerp(Quaternion from, Quaternion to, float t) { return SlerpUnclamped(from, to, Clamp01(t)); }

/// The turn that takes one to the other, in [0, 180].
float Angle(Quaternion a, Quaternion b);

}  // namespace platform
