/*
 * Sorts the sides of the obstacle polygons into a uniform grid over the ground, so that a query
 * reads just the cells around its point. The constructor collects the sides, lets Divide choose a
 * cell size and then calls FillCells; that order counts, because CellsOf maps through the scale
 * and dimensions that Divide sets. Near reads the finished tables, but reuses its marks and its
 * result buffer from call to call.
 */
#include "native/navigation/agents/obstacle_grid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "native/navigation/geometry/saturating_cast.h"

namespace tarnvek::Nav {
namespace {

constexpr double kCellSize = 2;
constexpr int32_t kMaxCellsAcross = 512;
/// A side is listed in every cell of its bounding box, so a few long ones could fill any amount of memory.
constexpr size_t kMaxListings = 1 << 20;
/// A search that reaches farther takes every side.
constexpr double kUnlimitedDistance = 1e6;

}  // namespace

ObstacleGrid::ObstacleGrid(const NavMeshData& mesh) : minX_(mesh.min.x), minZ_(mesh.min.z) {
    for (const std::vector<NVec>& polygon : mesh.obstacles) {
        for (size_t i = 0; i < polygon.size(); ++i) {
            sides_.push_back({Flat(polygon[i]), Flat(polygon[(i + 1) % polygon.size()])});
        }
    }
    nearSegments_.reserve(sides_.size());
    // Halves the limit from 512 until the listings fit. At 1 there is a single cell with one
    // listing per side, so that grid is kept whatever the count.
    for (int32_t across = kMaxCellsAcross; across >= 1; across /= 2) {
        Divide(mesh.max - mesh.min, across);
        if (CountListings() <= kMaxListings) break;
    }
    FillCells();
}

void ObstacleGrid::Divide(const NVec& extent, int32_t maxCellsAcross) {
    // An extent of 100 keeps 0.5 cells per unit, while 2048 gives 512 / 2048 = 0.25, or cells 4
    // units wide. The 1.0 prevents a division by zero for a mesh without extent.
    cellsPerUnit_ = std::min(1 / kCellSize, maxCellsAcross / std::max({1.0, extent.x, extent.z}));
    const auto cellsAlong = [&](double length) {
        return std::clamp(SaturatingCast(std::ceil(length * cellsPerUnit_) + 1), 1, maxCellsAcross);
    };
    cols_ = cellsAlong(extent.x);
    rows_ = cellsAlong(extent.z);
}

size_t ObstacleGrid::CountListings() const {
    size_t count = 0;
    for (const Side& side : sides_) {
        const CellRange range = CellsOf(side);
        count += std::max(0, range.lastCol - range.firstCol + 1) * std::max(0, range.lastRow - range.firstRow + 1);
    }
    return count;
}

/// A counting sort: the sizes of the cells add up to their ends, which filling from the back turns into their starts.
void ObstacleGrid::FillCells() {
    const auto forEachListing = [this](const auto& visit) {
        for (size_t index = 0; index < sides_.size(); ++index) {
            const CellRange range = CellsOf(sides_[index]);
            for (int32_t row = range.firstRow; row <= range.lastRow; ++row) {
                for (int32_t col = range.firstCol; col <= range.lastCol; ++col) {
                    visit(col + row * cols_, static_cast<int32_t>(index));
                }
            }
        }
    };
    cellStarts_.resize(cols_ * rows_ + 1);
    forEachListing([this](int32_t cell, int32_t) { ++cellStarts_[cell]; });
    std::partial_sum(cellStarts_.begin(), cellStarts_.end(), cellStarts_.begin());
    listings_.resize(cellStarts_.back());
    // Sizes 2, 0, 3 have become the ends 2, 2, 5 and now sink to the starts 0, 2, 2. Indices
    // within a cell come out descending.
    forEachListing([this](int32_t cell, int32_t side) { listings_[--cellStarts_[cell]] = side; });
}

std::span<const int32_t> ObstacleGrid::Near(const NVec& pos, double distance) {
    nearSegments_.clear();
    if (distance < 0) return nearSegments_;
    // NaN passes the test above and is caught here by the negated comparison.
    if (!(distance <= kUnlimitedDistance)) {
        nearSegments_.resize(sides_.size());
        std::iota(nearSegments_.begin(), nearSegments_.end(), 0);
        return nearSegments_;
    }
    marks_.Reset(sides_.size());
    const CellRange range = CellsOf(FlatBox::Around(pos, distance));
    for (int32_t row = range.firstRow; row <= range.lastRow; ++row) {
        // The cells of a row are adjacent in the listings, so one run covers them, up to the start
        // of the cell after the last.
        const uint32_t end = cellStarts_[range.lastCol + row * cols_ + 1];
        for (uint32_t i = cellStarts_[range.firstCol + row * cols_]; i < end; ++i) {
            if (marks_.Insert(listings_[i])) nearSegments_.push_back(listings_[i]);
        }
    }
    std::ranges::sort(nearSegments_);
    return nearSegments_;
}

// Truncation does for a floor here, because everything below zero is clamped anyway.
int32_t ObstacleGrid::Col(double x) const {
    // Sides and queries beyond the bounds are clamped to the same border cells, so such a side is
    // still found.
    return std::clamp(SaturatingCast((x - minX_) * cellsPerUnit_), 0, cols_ - 1);
}

int32_t ObstacleGrid::Row(double z) const {
    return std::clamp(SaturatingCast((z - minZ_) * cellsPerUnit_), 0, rows_ - 1);
}

ObstacleGrid::CellRange ObstacleGrid::CellsOf(const FlatBox& box) const {
    return {Col(box.minX), Row(box.minZ), Col(box.maxX), Row(box.maxZ)};
}

ObstacleGrid::CellRange ObstacleGrid::CellsOf(const Side& side) const {
    const auto& [p, q] = side;
    return CellsOf(FlatBox{std::min(p.x, q.x), std::min(p.z, q.z), std::max(p.x, q.x), std::max(p.z, q.z)});
}

}  // namespace tarnvek::Nav
