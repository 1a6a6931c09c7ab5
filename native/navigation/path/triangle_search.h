#pragma once

#include <cstdint>

#include "native/navigation/containers/id_set.h"
#include "native/navigation/containers/search_frontier.h"
#include "native/navigation/mesh/nav_mesh_data.h"

namespace tarnvek::Nav {

/// One triangle that a search has reached.
struct SearchNode {
    const NavTri* tri;
    const SearchNode* parent;
    /// The link that led here; its `jump` is null when an edge did.
    JumpRoute arrival;
    /// The length of the way from the start, and the estimate of the rest.
    double g, h;
    /// Where the way enters the triangle.
    NVec entry;
};

/// An end of a path, placed on the mesh.
struct PathEnd {
    const NavTri* tri;
    NVec pos;
};

/// What a search may use.
struct SearchRules {
    const NavMeshData& mesh;
    const IdSet& excluded;
    double radius;
    /// At most one more node than this is expanded.
    int64_t limit;
};

struct SearchResult {
    /// The goal's node, or on failure the expanded node nearest to the destination.
    const SearchNode* node;
    /// OK, ERR_OVER_MAX_LOOP or ERR_OPEN_EMPTY.
    NavError::Code error;
};

/// A* over the triangles, through the midpoints of their edges and along jump links. The nodes live in `frontier`.
SearchResult Search(const SearchRules& rules, const PathEnd& from, const PathEnd& to,
                    SearchFrontier<SearchNode>& frontier);

}  // namespace tarnvek::Nav
