#pragma once

#include <vector>

#include "native/navigation/mesh/nav_mesh_data.h"

/// Walls: the edges with passable ground on exactly one side. Any thread.
namespace tarnvek::Nav {

struct Wall {
    const NavEdge* edge;
    /// The positions of its vertices.
    NVec a, b;
};

/// The walls that `Gather` found around a point.
struct Surroundings {
    /// The triangle under the point, else a passable one near it. When there is neither there are no walls.
    const NavTri* start = nullptr;
    /// In order of discovery, which is outward along the edges and only roughly by distance.
    std::vector<Wall> walls;

    /// The first wall in the list that the flat segment crosses, or null; `s` is how far along the segment, `u` along
    /// the wall.
    const Wall* FirstCrossed(const NVec& from, const NVec& to, double& s, double& u) const;
};

/// The walls within `radius` that face `point` and whose middle no other such wall hides.
Surroundings Gather(const NavMeshData& mesh, const NVec& point, double radius);

/// Whether `point` lies over passable ground (of the triangles around `near`, where some lie above others) and at least
/// `radius` from every wall, measured flat.
bool IsClear(const NavMeshData& mesh, const NavTri& near, const NVec& point, double radius);

/// `point` placed on `tri`, then pushed a full `radius` away from each wall of `tri` that is nearer than that.
NVec CollideEdge(const NavMeshData& mesh, const NavTri& tri, const NVec& point, double radius);

}  // namespace tarnvek::Nav
