#include "native/navigation/mesh/height_map.h"

#include "native/navigation/geometry/saturating_cast.h"

namespace tarnvek {
namespace {

/// The bytes at the corners of one cell, 0 beyond the grid.
struct Cell {
    int32_t col, row;
    uint8_t base, nextX, nextZ, opposite;
};

/// The cell under `p`, if it has a height. Indices are truncated, not floored, so the first column and row also cover
/// the strip of one cell before the origin.
std::optional<Cell> CellUnder(const HeightMap& map, const NVec& p) {
    if (map.empty() || !p.IsFinite()) return std::nullopt;
    const int32_t col = SaturatingCast(p.x / map.hsize);
    const int32_t row = SaturatingCast(p.z / map.hsize);
    const auto at = [&map](int32_t c, int32_t r) -> uint8_t {
        return c >= 0 && r >= 0 && c < map.hcols && r < map.hrows ? map.heights[c + r * map.hcols] : 0;
    };
    if (at(col, row) == 0) return std::nullopt;
    return Cell{col, row, at(col, row), at(col + 1, row), at(col, row + 1), at(col + 1, row + 1)};
}

}  // namespace

std::optional<double> HeightMap::Height(const NVec& p) const {
    const auto cell = CellUnder(*this, p);
    if (!cell) return std::nullopt;
    const auto corner = [&](uint8_t byte) { return (byte != 0 ? byte : cell->base) / 255.0 * hscale; };
    const double dx = p.x - cell->col * hsize;
    const double dz = p.z - cell->row * hsize;
    const double nearRow = (hsize - dx) * corner(cell->base) + dx * corner(cell->nextX);
    const double farRow = (hsize - dx) * corner(cell->nextZ) + dx * corner(cell->opposite);
    return ((hsize - dz) * nearRow + dz * farRow) / (hsize * hsize);
}

NVec HeightMap::Normal(const NVec& p) const {
    const auto cell = CellUnder(*this, p);
    if (!cell || cell->opposite == 0) return kUp;
    const double step = hscale / 255;
    const NVec base{0, step * cell->base, 0};
    const NVec diagonal = NVec{hsize, step * cell->opposite, hsize} - base;
    const NVec firstHalf = cell->nextX != 0 ? Cross(diagonal, NVec{hsize, step * cell->nextX, 0} - base) : kUp;
    const NVec secondHalf = cell->nextZ != 0 ? Cross(NVec{0, step * cell->nextZ, hsize} - base, diagonal) : kUp;
    return Midpoint(firstHalf, secondHalf).Unit().Tagged(-1);
}

}  // namespace tarnvek
