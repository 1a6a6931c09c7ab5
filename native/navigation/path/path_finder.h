#pragma once

#include <cstdint>
#include <vector>

#include "native/navigation/containers/id_set.h"
#include "native/navigation/containers/search_frontier.h"
#include "native/navigation/path/funnel.h"
#include "native/navigation/path/path_writer.h"
#include "native/navigation/path/triangle_search.h"

namespace tarnvek::Nav {

/// Answers a path request on a nav mesh: places the ends, searches, and turns the triangles found into walks and
/// jumps. Each thread keeps one, which stops allocating once it has seen the largest mesh.
class PathFinder {
public:
    /// On OK, `writer` holds the path buffer.
    NavError::Code Find(const NavMeshData& mesh, const cpp_pathfind_context& request, const int32_t* excluded,
                        int32_t excludedCount, PathWriter& writer);

private:
    void PathBytes(const NavMeshData& mesh, const SearchNode& goal, const NVec& src, const NVec& dst,
                   PathWriter& writer);

    IdSet excluded_;
    SearchFrontier<SearchNode> frontier_;
    /// From the goal back to the start.
    std::vector<const SearchNode*> trail_;
    std::vector<const NavTri*> corridor_;
    Funnel funnel_;
};

}  // namespace tarnvek::Nav
