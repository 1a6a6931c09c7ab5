#pragma once

#include <array>
#include <cstdint>

#include "native/navigation/geometry/flat_box.h"
#include "native/navigation/geometry/nvec.h"

namespace tarnvek {

struct NavEdge;

/// One triangle of a nav mesh, which owns it. Slot k is the side from corner k to corner k + 1.
struct NavTri {
    NavTri(int32_t id, const NVec& a, const NVec& b, const NVec& c);

    bool Passable() const { return terrain != TerrainMode::Block; }

    /// 3 is `a` again, so that slot k runs from Corner(k) to Corner(k + 1).
    const NVec& Corner(int index) const {
        static constexpr NVec NavTri::*kCorners[]{&NavTri::a, &NavTri::b, &NavTri::c, &NavTri::a};
        return this->*kCorners[index];
    }

    /// Whether `p` lies on the flat footprint.
    bool Contains(const NVec& p) const { return box.Holds(p) && PassesUnder(p); }

    /// Meets the whole line, so `distance` (in lengths of `dir`) may be negative. `point` is tagged with the id.
    bool Ray(const NVec& origin, const NVec& dir, NVec& point, double& distance) const;

    /// The vertical ray through `p`.
    bool Plumb(const NVec& p, NVec& point) const;

    /// The point of the triangle straight above or below `p`, or `p` itself when there is none.
    NVec Surface(const NVec& p) const;

    /// The nearest point of the boundary, even from inside, tagged with the id.
    NVec Nearest(const NVec& p, bool flat) const;

    /// `Surface` for a point over the triangle, else `Nearest`.
    NVec Place(const NVec& p) const { return Contains(p) ? Surface(p) : Nearest(p, false); }

    /// 0 over the triangle, else the distance to its boundary.
    double Distance(const NVec& p) const;

    static double Metric(const NVec& d, bool flat) { return flat ? FlatDot(d, d) : d.Sqr(); }

    int32_t id;
    int16_t terrain = TerrainMode::Passable;
    int16_t layer = 0;
    FlatBox box;
    NVec a, b, c;
    NVec center, normal;
    std::array<int32_t, 3> vertices{};
    /// Null where the file has no record for that side.
    std::array<const NavEdge*, 3> edges{};

private:
    bool PassesUnder(const NVec& p) const;
};

/// A missing triangle is as impassable as a blocked one.
inline bool IsPassable(const NavTri* tri) { return tri && tri->Passable(); }

/// One edge of a nav mesh, which owns it.
struct NavEdge {
    int32_t a, b;
    int32_t id;
    /// As seen from vertex `a` toward vertex `b`. Null beyond the border of the mesh.
    const NavTri* left;
    const NavTri* right;

    const NavTri* Other(const NavTri& tri) const { return &tri == left ? right : left; }
    bool IsWall() const { return IsPassable(left) != IsPassable(right); }
};

}  // namespace tarnvek
