#include "native/navigation/geometry/nav_tri.h"

#include <algorithm>
#include <cmath>

namespace tarnvek {
namespace {

/// A line against a triangle, in barycentric coordinates that are still multiplied by `det`.
struct Piercing {
    double det, u, v, distance;

    bool IsInside() const { return u >= 0 && u <= det && v >= 0 && u + v <= det; }
};

inline Piercing Pierce(const NavTri& tri, const NVec& origin, const NVec& dir) {
    const NVec ab = tri.b - tri.a, ac = tri.c - tri.a;
    const NVec p = Cross(dir, ac);
    const double det = Dot(ab, p);
    const NVec offset = det < 0 ? -(origin - tri.a) : origin - tri.a;
    const NVec q = Cross(offset, ab);
    return {std::abs(det), Dot(offset, p), Dot(dir, q), Dot(ac, q)};
}

using Pair = double __attribute__((vector_size(16)));

/// The squared distances from `p` to the sides ab and bc: the steps of `Segment`, rounded alike, but both at once and
/// without branches, because a path search spends much of its time here. A side of no length gives s = NaN, then 0.
inline Pair SqrDistances(const NVec& p, const NVec& a, const NVec& b, const NVec& c) {
    const Pair x{a.x, b.x}, y{a.y, b.y}, z{a.z, b.z};
    const Pair dx = Pair{b.x, c.x} - x, dy = Pair{b.y, c.y} - y, dz = Pair{b.z, c.z} - z;
    Pair s = ((p.x - x) * dx + (p.y - y) * dy + (p.z - z) * dz) / (dx * dx + dy * dy + dz * dz);
    s = s > 0 ? s : 0;
    s = s < 1 ? s : 1;
    const Pair ex = x + dx * s - p.x, ey = y + dy * s - p.y, ez = z + dz * s - p.z;
    return ex * ex + ey * ey + ez * ez;
}

}  // namespace

NavTri::NavTri(int32_t id, const NVec& a, const NVec& b, const NVec& c)
    : id(id),
      box{std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}), std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})},
      a(a),
      b(b),
      c(c),
      center((a + b + c) / 3),
      normal(Cross(b - a, c - a).Unit()) {}

bool NavTri::PassesUnder(const NVec& p) const {
    const Piercing piercing = Pierce(*this, {p.x, -1000, p.z}, kUp);
    return piercing.det >= 1e-6 && piercing.IsInside();
}

bool NavTri::Ray(const NVec& origin, const NVec& dir, NVec& point, double& distance) const {
    const Piercing piercing = Pierce(*this, origin, dir);
    const bool hit = piercing.det != 0 && piercing.IsInside();
    distance = hit ? piercing.distance / piercing.det : 0;
    point = hit ? (origin + dir * distance).Tagged(id) : NVec{0, 0, 0, 0};
    return hit;
}

bool NavTri::Plumb(const NVec& p, NVec& point) const {
    double distance;
    return Ray(Flat(p), kUp, point, distance);
}

NVec NavTri::Surface(const NVec& p) const {
    NVec point;
    return Plumb(p, point) ? point.Tagged(-1) : p;
}

NVec NavTri::Nearest(const NVec& p, bool flat) const {
    NVec nearest = Segment(p, a, b, flat);
    for (const NVec& candidate : {Segment(p, b, c, flat), Segment(p, c, a, flat)}) {
        if (Metric(candidate - p, flat) < Metric(nearest - p, flat)) nearest = candidate;
    }
    return nearest.Tagged(id);
}

double NavTri::Distance(const NVec& p) const {
    if (Contains(p)) return 0;
    const Pair first = SqrDistances(p, a, b, c), second = SqrDistances(p, c, a, b);
    return std::sqrt(std::min(std::min(first[0], first[1]), second[0]));
}

}  // namespace tarnvek
