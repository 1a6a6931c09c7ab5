/*
 * Finds a path over the tile grid and reduces it to the points where it turns. Find moves both
 * ends to passable tiles, Search expands nodes from the frontier until it takes out the goal,
 * TraceBack follows the parents to list the tiles, and KeepCorners turns these into points.
 * Parents are pointers to the frontier's nodes, so the nodes must stay in place until TraceBack is
 * done. The members are refilled by each search that gets that far.
 */
#include "native/navigation/tiles/tile_path_finder.h"

#include <algorithm>
#include <utility>

namespace tarnvek::Nav {
namespace {

constexpr int64_t kBaseLimit = 1000;
constexpr double kCostPerEntity = 10;

}  // namespace

int32_t TilePathFinder::Find(const TileData& grid, const cpp_pathfind_context& request, const int32_t* excluded,
                             int32_t excludedCount) {
    using namespace PathFoundResult;
    const NVec src = NVec::From(request.src), dst = NVec::From(request.dst);
    const int32_t start = grid.Nearest(src), goal = grid.Nearest(dst);
    if (start < 0 || goal < 0) return Failure;

    // Exclusion is tested only when a neighbour is entered: an excluded start still works, but an
    // excluded goal is reached only if it is the start.
    excluded_.Assign(grid.cells.size(), excluded, excludedCount);
    const TileNode* reached = Search(grid, start, goal, kBaseLimit + request.loopAdd);
    // Open nodes left over mean that the limit ended the search; none left means that every
    // reachable tile was tried.
    if (!reached) return Failure | (frontier_.hasOpenNodes() ? ReachMax : OpenEmpty);
    if (!TraceBack(*reached)) return Failure;
    // An end on a passable tile keeps its exact position; otherwise the centre of the substitute
    // tile is used.
    KeepCorners(grid, grid.Pass(src) ? src : grid.Center(start), grid.Pass(dst) ? dst : grid.Center(goal));
    return Success;
}

const TilePathFinder::TileNode* TilePathFinder::Search(const TileData& grid, int32_t start, int32_t goal,
                                                       int64_t limit) {
    const NVec goalCenter = grid.Center(goal);
    frontier_.Reset(grid.cells.size());
    frontier_.Open(start, {start, 0, (grid.Center(start) - goalCenter).Length(), nullptr});
    // Taking out the goal also uses up one round, so a limit of 1 succeeds only when start and
    // goal are the same tile.
    for (int64_t expanded = 0; expanded < limit && frontier_.hasOpenNodes(); ++expanded) {
        const TileNode& node = frontier_.PopLowest();
        if (node.id == goal) return &node;
        Expand(grid, node, goalCenter);
    }
    return nullptr;
}

void TilePathFinder::Expand(const TileData& grid, const TileNode& node, const NVec& goalCenter) {
    const int32_t ownRow = node.id / grid.cols, ownCol = node.id % grid.cols;
    for (int32_t col = ownCol - 1; col <= ownCol + 1; ++col) {
        for (int32_t row = ownRow - 1; row <= ownRow + 1; ++row) {
            const int32_t id = grid.Id(row, col);
            if (id == node.id || !grid.Pass(id) || excluded_.Contains(id)) continue;
            if (node.parent && node.parent->id == id) continue;
            const bool isDiagonal = row != ownRow && col != ownCol;
            // A diagonal step needs both tiles beside it to be passable, so a path never cuts the
            // corner of a blocked one.
            if (isDiagonal && !(grid.Pass(grid.Id(ownRow, col)) && grid.Pass(grid.Id(row, ownCol)))) continue;

            const double stride = grid.size * (isDiagonal ? grid.diagonal : 1);
            // Crowded tiles cost more, which steers paths around them. With size 2, a diagonal
            // factor of 1.5, no cell cost and 3 entities, a diagonal step costs 30 + 3 = 33.
            const double g = node.g + (grid.cells[id].cost + kCostPerEntity * grid.Count(id) + stride);
            if (TileNode* known = frontier_.Find(id)) {
                frontier_.Improve(*known, node, g);
            } else {
                frontier_.Open(id, {id, g, (grid.Center(id) - goalCenter).Length(), &node});
            }
        }
    }
}

/// False when the parents run in a circle, which negative costs in the file can bring about.
bool TilePathFinder::TraceBack(const TileNode& goal) {
    tiles_.clear();
    for (const TileNode* node = &goal; node; node = node->parent) {
        // A chain without repeats has at most as many tiles as there are nodes, so one more proves
        // a circle.
        if (tiles_.size() == frontier_.nodeCount()) return false;
        tiles_.push_back(node->id);
    }
    std::ranges::reverse(tiles_);
    return true;
}

/// Every corner keeps the offset that the start has within its tile.
void TilePathFinder::KeepCorners(const TileData& grid, const NVec& src, const NVec& dst) {
    // The change in row and column between neighbouring path tiles. With 10 columns, the path 11,
    // 12, 13, 23 has the steps (0,1), (0,1), (1,0), so 12 is dropped and 13 is kept as a corner.
    const auto stepAfter = [&](size_t i) {
        const int32_t from = tiles_[i], to = tiles_[i + 1];
        return std::pair(to / grid.cols - from / grid.cols, to % grid.cols - from % grid.cols);
    };
    const NVec offset = src - grid.Center(tiles_.front());
    points_.assign(1, src.Export());
    // The first and last tiles are left out because `src` and `dst` stand for them. A path of one
    // tile gives just these two points.
    for (size_t i = 1; i + 1 < tiles_.size(); ++i) {
        if (stepAfter(i - 1) == stepAfter(i)) continue;
        points_.push_back((grid.Center(tiles_[i]) + offset).Tagged(tiles_[i]).Export());
    }
    points_.push_back(dst.Export());
}

}  // namespace tarnvek::Nav
