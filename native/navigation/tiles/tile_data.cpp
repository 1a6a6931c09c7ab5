/*
 * Loads a tile grid from its binary form and answers questions about tiles and the entities on
 * them. Read checks the header and the cell count before anything can use the grid, so an id from
 * Id can index `cells` directly. Positions become rows and columns through Index, and entities are
 * kept per tile id, apart from the cells.
 */
#include "native/navigation/tiles/tile_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "native/navigation/geometry/saturating_cast.h"
#include "native/navigation/scenes/nav_reader.h"

namespace tarnvek {
namespace {

constexpr uint32_t kMagic = 0xFABCCBAF;
constexpr size_t kCellSize = 13;

/// Inclusive; empty when `last` is below `first`.
struct IndexRange {
    int32_t first, last;
};

/// The columns or rows that a span covers. Its ends are truncated, not floored, so one that ends less than a tile
/// before the origin still takes in the first.
IndexRange Covered(double start, double length, double tileSize, int32_t count) {
    // The sum is NaN when either part is, and such a span covers nothing.
    if (std::isnan(start + length)) return {0, -1};
    // With tiles of size 1 and 5 columns, a start of 2.5 and a length of 3 give 2 to 5, cut to 2
    // to 4.
    return {std::max(0, SaturatingCast(start / tileSize)),
            std::min(count - 1, SaturatingCast((start + length) / tileSize))};
}

void ReadCells(NavReader chunk, TileData& grid) {
    const int32_t count = chunk.Count(kCellSize);
    // Multiplied in 64 bits: 65536 rows of 65536 columns would wrap to 0 in 32. The limit below
    // keeps every tile id within int32.
    const int64_t expected = int64_t{grid.rows} * grid.cols;
    if (expected > std::numeric_limits<int32_t>::max()) throw NavFormatError("Tile count overflow");
    if (count != expected) throw NavFormatError("Tile count mismatch");
    grid.cells.resize(count);
    // The reading order is the file's, in which `max` comes before `layer`, unlike in the struct.
    for (TileData::Cell& cell : grid.cells) {
        cell.mode = chunk.Byte();
        cell.max = chunk.Int();
        cell.layer = chunk.Int();
        cell.cost = chunk.Float();
    }
}

}  // namespace

std::shared_ptr<TileData> TileData::Read(std::span<const uint8_t> bytes) {
    NavReader file(bytes);
    if (static_cast<uint32_t>(file.Int()) != kMagic) throw NavFormatError("Invalid tile header");
    auto grid = std::make_shared<TileData>();
    grid->version = file.Int();
    grid->cols = file.Int();
    grid->rows = file.Int();
    grid->size = file.Float();
    grid->sub = file.Int();
    grid->diagonal = file.Float();
    // The negated comparison also rejects a NaN size. Later divisions by `size` and `cols` rely on
    // this check.
    if (grid->rows <= 0 || grid->cols <= 0 || !(grid->size > 0)) throw NavFormatError("Invalid tile dimensions");
    ReadCells(file.Next(), *grid);
    return grid;
}

cpp_rect TileData::Bounds() const { return {0, 0, static_cast<float>(size * cols), static_cast<float>(size * rows)}; }

// Floored, so that -0.5 on tiles of size 1 gives -1, off the grid; truncation would put it on tile
// 0.
int32_t TileData::Index(double coordinate) const { return SaturatingCast(std::floor(coordinate / size)); }

// Goes through the whole grid unless the position's own tile is passable, so the cost grows with
// the number of tiles. A position that is not finite yields -1, as no distance compares below the
// maximum.
int32_t TileData::Nearest(const NVec& pos) const {
    if (const int32_t own = Id(pos); Pass(own)) return own;
    int32_t nearest = -1;
    double least = std::numeric_limits<double>::max();
    for (int32_t id = 0; Has(id); ++id) {
        if (!Pass(id)) continue;
        const double distance = (Center(id) - pos).Sqr();
        // Strict, so the lowest id wins a tie. Squared distances give the same order as distances.
        if (distance < least) {
            nearest = id;
            least = distance;
        }
    }
    return nearest;
}

int32_t TileData::Count(int32_t id) const {
    const auto found = roles_.find(id);
    return found == roles_.end() ? 0 : static_cast<int32_t>(found->second.size());
}

// Has must come first, because indexing `roles_` creates an entry. Nothing checks other tiles, so
// one entity can stand on several.
bool TileData::InsertEntity(int32_t id, int64_t entity) { return Has(id) && roles_[id].insert(entity).second; }

bool TileData::RemoveEntity(int32_t id, int64_t entity) {
    const auto found = roles_.find(id);
    if (found == roles_.end() || found->second.erase(entity) == 0) return false;
    // Keeps the rule that a tile without entities has no entry.
    if (found->second.empty()) roles_.erase(found);
    return true;
}

std::vector<int64_t> TileData::EntitiesOn(int32_t id) const {
    std::vector<int64_t> list;
    AppendEntities(id, list);
    return list;
}

// Works by whole tiles: an entity is listed when its tile is covered, wherever it stands within
// it. On each tile the ids come in ascending order, as the set keeps them.
std::vector<int64_t> TileData::EntitiesIn(const cpp_rect& rect) const {
    const IndexRange rowRange = Covered(rect.y, rect.h, size, rows);
    const IndexRange colRange = Covered(rect.x, rect.w, size, cols);
    std::vector<int64_t> list;
    for (int32_t row = rowRange.first; row <= rowRange.last; ++row) {
        for (int32_t col = colRange.first; col <= colRange.last; ++col) AppendEntities(Id(row, col), list);
    }
    return list;
}

void TileData::AppendEntities(int32_t id, std::vector<int64_t>& list) const {
    const auto found = roles_.find(id);
    if (found != roles_.end()) list.insert(list.end(), found->second.begin(), found->second.end());
}

}  // namespace tarnvek
