#pragma once

#include <optional>

#include "native/navigation/tiles/tile_data.h"

/// Straight moves over a tile grid. Any thread.
namespace tarnvek::Nav {

/// `pos` moved by `length` times the direction, snapped to eight compass steps; by its x or else its z part alone when
/// the whole move ends on no passable tile.
std::optional<NVec> TilePush(const TileData& grid, const NVec& pos, const NVec& direction, double length);

/// Where a blocked tile stops the way from `from` to `to`, tagged with how many layers it rises above the start.
std::optional<NVec> TileBlock(const TileData& grid, const NVec& from, const NVec& to);

/// Looks for a passable point `length` times `direction` away, else for one around `pos` that is in plain view.
/// `point` is the last one tried, found or not.
bool TileScreen(const TileData& grid, const NVec& pos, const NVec& direction, double length, NVec& point);

}  // namespace tarnvek::Nav
