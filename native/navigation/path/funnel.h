#pragma once

#include <span>
#include <vector>

#include "native/navigation/mesh/nav_mesh_data.h"

namespace tarnvek::Nav {

/// Pulls a string taut through a corridor of triangles. Kept between calls for its storage; one thread at a time.
class Funnel {
public:
    struct Walk {
        /// The start, the mesh vertices that the string bends around, and the destination. Valid until the next pull.
        std::span<const NavPoint> points;
        /// False when the limit on corners was reached first: the points then end at the last corner.
        bool arrived;
    };

    /// Makes room for any corridor of up to `triangleCount` triangles.
    void Reserve(size_t triangleCount);

    /// The triangles must be wound so that their normals point up.
    Walk Pull(const NavMeshData& mesh, std::span<const NavTri* const> corridor, const NVec& src, const NVec& dst);

private:
    /// A gate that the string must pass. Its ends belong to the mesh or to the caller.
    struct Portal {
        const NVec* left;
        const NVec* right;
    };

    /// An end of a portal.
    struct Post {
        const NVec* pos;
        size_t portal;
    };

    Post NextCorner(const Post& apex) const;

    std::vector<Portal> portals_;
    std::vector<NavPoint> points_;
};

}  // namespace tarnvek::Nav
