#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "native/navigation/containers/id_set.h"
#include "native/navigation/mesh/nav_mesh_data.h"

namespace tarnvek::Nav {

/// The sides of a mesh's obstacle polygons, sorted into square cells. Owned by the scene; one agent step at a time.
///
/// Cells are 2 units wide unless the file's bounds or obstacles would make the grid too large. Coarser cells only
/// yield more candidates, which the caller measures anyway.
class ObstacleGrid {
public:
    /// Its ends, with y = 0.
    struct Side {
        NVec p, q;
    };

    explicit ObstacleGrid(const NavMeshData& mesh);

    const std::vector<Side>& sides() const { return sides_; }

    /// The ascending indices of at least those sides that come within `distance`. Valid until the next call.
    std::span<const int32_t> Near(const NVec& pos, double distance);

private:
    /// Inclusive.
    struct CellRange {
        int32_t firstCol, firstRow, lastCol, lastRow;
    };

    void Divide(const NVec& extent, int32_t maxCellsAcross);
    size_t CountListings() const;
    void FillCells();

    int32_t Col(double x) const;
    int32_t Row(double z) const;
    CellRange CellsOf(const FlatBox& box) const;
    CellRange CellsOf(const Side& side) const;

    std::vector<Side> sides_;
    double minX_, minZ_;
    double cellsPerUnit_ = 0;
    int32_t cols_ = 1, rows_ = 1;
    /// Cell c lists `listings_[cellStarts_[c]]` up to `listings_[cellStarts_[c + 1]]`.
    std::vector<uint32_t> cellStarts_;
    std::vector<int32_t> listings_;

    IdSet marks_;
    std::vector<int32_t> nearSegments_;
};

}  // namespace tarnvek::Nav
