#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "native/tarnvek.h"

namespace tarnvek {

/// The engine's vector: double precision, y up, and a tag that some results use for a triangle, a tile or a layer
/// difference. Arithmetic drops the tag. Paths must come out the same on every device, so the order of the operations
/// here is part of the contract.
struct NVec {
    double x = 0, y = 0, z = 0;
    int32_t t = -1;

    static NVec From(const cpp_vector3& v) { return {v.x, v.y, v.z, v.t}; }
    cpp_vector3 Export() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), t}; }

    NVec Tagged(int32_t tag) const { return {x, y, z, tag}; }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    NVec operator+(const NVec& v) const { return {x + v.x, y + v.y, z + v.z}; }
    NVec operator-(const NVec& v) const { return {x - v.x, y - v.y, z - v.z}; }
    NVec operator-() const { return {-x, -y, -z}; }
    NVec operator*(double s) const { return {x * s, y * s, z * s}; }
    NVec operator/(double s) const { return *this * (1 / s); }

    double Sqr() const { return x * x + y * y + z * z; }
    double Length() const { return std::sqrt(Sqr()); }

    /// Zero, with tag 0, for a vector too short to have a direction.
    NVec Unit() const {
        const double length = Length();
        return length > 1e-12 ? *this / length : NVec{0, 0, 0, 0};
    }

    NVec ShortenedTo(double length) const { return Length() > length ? Unit() * length : *this; }
};

inline constexpr NVec kUp{0, 1, 0};

inline NVec Flat(const NVec& p) { return {p.x, 0, p.z, p.t}; }

inline double Dot(const NVec& a, const NVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline double FlatDot(const NVec& a, const NVec& b) { return a.x * b.x + a.z * b.z; }

inline NVec Cross(const NVec& a, const NVec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// The flat determinant: positive when `b` points to the left of `a`, left of +x being +z.
inline double Det(const NVec& a, const NVec& b) { return a.x * b.z - a.z * b.x; }

/// The flat perpendicular on the left of `v`.
inline NVec LeftOf(const NVec& v) { return {-v.z, 0, v.x}; }

/// Twice the signed flat area of a triangle: positive when `c` lies to the left of the line from `a` to `b`.
inline double Area(const NVec& a, const NVec& b, const NVec& c) { return Det(b - a, c - a); }

inline NVec Midpoint(const NVec& a, const NVec& b) { return (a + b) * 0.5; }

inline bool Same(const NVec& a, const NVec& b) {
    return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6 && std::abs(a.z - b.z) < 1e-6;
}

/// The point of the segment ab nearest to `p`. With `flat` heights do not count, but y is still interpolated.
inline NVec Segment(const NVec& p, const NVec& a, const NVec& b, bool flat) {
    const NVec along = b - a;
    const double sqrLength = flat ? FlatDot(along, along) : along.Sqr();
    const double reach = flat ? FlatDot(p - a, along) : Dot(p - a, along);
    return a + along * (sqrLength == 0 ? 0 : std::clamp(reach / sqrLength, 0.0, 1.0));
}

/// Whether the segments ab and pq meet, seen from above and ends included; `s` is how far along ab, `u` along pq.
inline bool Intersect(const NVec& a, const NVec& b, const NVec& p, const NVec& q, double& s, double& u) {
    const NVec first = b - a, second = q - p, offset = p - a;
    const double den = Det(first, second);
    s = u = 0;
    if (std::abs(den) < 1e-6) return false;
    s = Det(offset, second) / den;
    u = Det(offset, first) / den;
    return s >= 0 && s <= 1 && u >= 0 && u <= 1;
}

}  // namespace tarnvek
