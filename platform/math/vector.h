/*
 * Defines two-, three- and four-component float vectors and the arithmetic the other math types
 * build on. Each struct has its own componentwise operators, `Dot` and `Scale`; the templates
 * further down are written once on top of these and restricted to the three structs by
 * `AnyVector`. Everything works on copies except the indexers and compound assignments, which give
 * references. Lengths follow one rule: compare squared where possible, take the root only where
 * the length itself is needed.
 */
#pragma once

#include <cmath>
#include <concepts>
#include <string>

#include "platform/math/scalar.h"

// Space is left-handed: +x right, +y up, +z forward. All types of this folder are plain values, and `==` is exact.

namespace platform {

/// A vector this long or shorter has no direction.
inline constexpr float kDirectionEpsilon = 1e-5f;

struct Vector2 {
    float x = 0;
    float y = 0;

    // Only declared here, because the struct is incomplete inside its own body; the `constexpr`
    // definitions follow it.
    static const Vector2 kZero, kOne, kRight, kLeft, kUp, kDown;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }

    // The index is not checked: anything but 0 means y. The larger vectors likewise fall through
    // to their last component.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
    // Compares component by component as floats do: 0 equals -0, and a vector holding NaN does not
    // equal itself. Use `Approximately` for computed values.
    constexpr bool operator==(const Vector2&) const = default;
};

inline constexpr Vector2 Vector2::kZero{0, 0};
inline constexpr Vector2 Vector2::kOne{1, 1};
inline constexpr Vector2 Vector2::kRight{1, 0};
inline constexpr Vector2 Vector2::kLeft{-1, 0};
inline constexpr Vector2 Vector2::kUp{0, 1};
inline constexpr Vector2 Vector2::kDown{0, -1};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
// A zero divisor is not caught and gives infinities or NaN; `Normalized` tests the length before
// it divides.
constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static const Vector3 kZero, kOne, kRight, kLeft, kUp, kDown, kForward, kBack;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    // Explicit, so that a flat vector does not turn into a spatial one unnoticed.
    constexpr explicit Vector3(Vector2 xy, float z = 0) : x(xy.x), y(xy.y), z(z) {}

    constexpr Vector2 xy() const { return {x, y}; }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }

    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr bool operator==(const Vector3&) const = default;
};

inline constexpr Vector3 Vector3::kZero{0, 0, 0};
inline constexpr Vector3 Vector3::kOne{1, 1, 1};
inline constexpr Vector3 Vector3::kRight{1, 0, 0};
inline constexpr Vector3 Vector3::kLeft{-1, 0, 0};
inline constexpr Vector3 Vector3::kUp{0, 1, 0};
inline constexpr Vector3 Vector3::kDown{0, -1, 0};
inline constexpr Vector3 Vector3::kForward{0, 0, 1};
inline constexpr Vector3 Vector3::kBack{0, 0, -1};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// Perpendicular to both inputs, and zero when they are parallel. Order matters, since swapping
// them flips the sign: right (1, 0, 0) crossed with up (0, 1, 0) gives forward (0, 0, 1).
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static const Vector4 kZero, kOne;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // `w` is 0 unless given.
    constexpr explicit Vector4(Vector3 xyz, float w = 0) : x(xyz.x), y(xyz.y), z(xyz.z), w(w) {}

    constexpr Vector2 xy() const { return {x, y}; }
    constexpr Vector3 xyz() const { return {x, y, z}; }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }

    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }
    constexpr bool operator==(const Vector4&) const = default;
};

inline constexpr Vector4 Vector4::kZero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::kOne{1, 1, 1, 1};

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(Vector4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator/(Vector4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }

// Matches these exact types and nothing that merely looks alike, which keeps the operators below
// from applying to other structs with an x and a y, such as `Rect`.
template <class V>
concept AnyVector = std::same_as<V, Vector2> || std::same_as<V, Vector3> || std::same_as<V, Vector4>;

// clang-format off
template <AnyVector V> constexpr V operator*(float s, V v) { return v * s; }
// The compound forms go through the binary operators, so a change to one of those carries over.
template <AnyVector V> constexpr V& operator+=(V& a, const V& b) { return a = a + b; }
template <AnyVector V> constexpr V& operator-=(V& a, const V& b) { return a = a - b; }
template <AnyVector V> constexpr V& operator*=(V& v, float s) { return v = v * s; }
template <AnyVector V> constexpr V& operator/=(V& v, float s) { return v = v / s; }

template <AnyVector V> float Distance(V a, V b) { return (a - b).magnitude(); }
// Goes on past the ends: from 0 to 10, t = 1.5 gives 15. At t = 1 the result can miss `to` by
// rounding when the ends differ greatly in size.
template <AnyVector V> constexpr V LerpUnclamped(V from, V to, float t) { return from + (to - from) * t; }
template <AnyVector V> constexpr V Lerp(V from, V to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
// clang-format on

/// Zero when `v` has no direction.
template <AnyVector V>
V Normalized(V v) {
    // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8), while (0.000001, 0, 0) is too short and
    // becomes zero. A NaN length fails the comparison too, so it also gives zero.
    const float length = v.magnitude();
    return length > kDirectionEpsilon ? v / length : V();
}

/// Too close to count as a change: the squared distance is below 1e-10.
template <AnyVector V>
constexpr bool Approximately(V a, V b) {
    // Squaring avoids the root and keeps this `constexpr`. The limit equals a distance of 0.00001:
    // a gap of 0.00002 squares to 4e-10 and counts as a change. NaN is never approximately equal.
    return (a - b).sqrMagnitude() < 1e-10f;
}

/// "(1, 2.5)", with the fewest digits that read back the same. For people, not for files.
std::string ToString(Vector2 v);
std::string ToString(Vector3 v);

}  // namespace platform
