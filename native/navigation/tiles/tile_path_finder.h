#pragma once

#include <cstdint>
#include <vector>

#include "native/navigation/containers/id_set.h"
#include "native/navigation/containers/search_frontier.h"
#include "native/navigation/tiles/tile_data.h"

namespace tarnvek::Nav {

/// A* over the eight neighbours of each tile. Each thread keeps one, for its storage.
class TilePathFinder {
public:
    /// Returns PathFoundResult flags.
    int32_t Find(const TileData& grid, const cpp_pathfind_context& request, const int32_t* excluded,
                 int32_t excludedCount);

    /// After a success: the start, the corners and the end.
    const std::vector<cpp_vector3>& points() const { return points_; }

private:
    struct TileNode {
        int32_t id;
        double g, h;
        const TileNode* parent;
    };

    const TileNode* Search(const TileData& grid, int32_t start, int32_t goal, int64_t limit);
    void Expand(const TileData& grid, const TileNode& node, const NVec& goalCenter);
    bool TraceBack(const TileNode& goal);
    void KeepCorners(const TileData& grid, const NVec& src, const NVec& dst);

    IdSet excluded_;
    SearchFrontier<TileNode> frontier_;
    /// From the start to the goal.
    std::vector<int32_t> tiles_;
    std::vector<cpp_vector3> points_;
};

}  // namespace tarnvek::Nav
