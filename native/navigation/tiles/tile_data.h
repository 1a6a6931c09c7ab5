#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "native/navigation/geometry/nvec.h"
#include "native/navigation/scenes/scene_table.h"

namespace tarnvek {

/// The plane y = 0 cut into square tiles, and the entities that stand on them. Owned by the scene table and by the
/// calls that are using it. Queries only read it, from any thread; changing modes or entities takes no lock.
struct TileData final : Nav::Scene {
    struct Cell {
        uint8_t mode;
        int32_t layer;
        /// Kept from the file, not used.
        int32_t max;
        /// What it costs to enter the tile, besides the length of the step.
        double cost;
    };

    /// Throws NavFormatError.
    static std::shared_ptr<TileData> Read(std::span<const uint8_t> bytes);

    cpp_rect Bounds() const override;

    /// The column of an x or the row of a z, on the grid or not.
    int32_t Index(double coordinate) const;

    /// -1 off the grid.
    int32_t Id(int32_t row, int32_t col) const {
        return row >= 0 && row < rows && col >= 0 && col < cols ? col + row * cols : -1;
    }
    int32_t Id(const NVec& p) const { return p.IsFinite() ? Id(Index(p.z), Index(p.x)) : -1; }

    bool Has(int32_t id) const { return id >= 0 && static_cast<size_t>(id) < cells.size(); }
    bool Pass(int32_t id) const { return Has(id) && cells[id].mode != TerrainMode::Block; }
    bool Pass(const NVec& p) const { return Pass(Id(p)); }

    NVec Center(int32_t id) const { return {size * (id % cols + 0.5), 0, size * (id / cols + 0.5)}; }

    /// The tile of `pos` when it is passable, else the first passable one whose centre is nearest, else -1.
    int32_t Nearest(const NVec& pos) const;

    /// The number of entities on a tile.
    int32_t Count(int32_t id) const;

    /// False when the tile is off the grid or holds the entity already.
    bool InsertEntity(int32_t id, int64_t entity);
    /// False when the tile does not hold it.
    bool RemoveEntity(int32_t id, int64_t entity);

    std::vector<int64_t> EntitiesOn(int32_t id) const;
    /// Row by row; an entity on several tiles is listed for each.
    std::vector<int64_t> EntitiesIn(const cpp_rect& rect) const;

    int32_t rows = 0, cols = 0;
    /// Kept from the file, not used.
    int32_t version = 0, sub = 0;
    /// The edge length of a tile.
    double size = 0;
    /// The cost factor of a diagonal step.
    double diagonal = 0;
    std::vector<Cell> cells;

private:
    void AppendEntities(int32_t id, std::vector<int64_t>& list) const;

    /// Only tiles with entities have an entry.
    std::unordered_map<int32_t, std::set<int64_t>> roles_;
};

}  // namespace tarnvek
