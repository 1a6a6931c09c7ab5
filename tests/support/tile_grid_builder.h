#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/ground_plan.h"

namespace support {

/// Makes tile-grid files: one tile for each cell of a plan. Change any field before calling `Build`.
struct TileGridBuilder {
    struct Tile {
        uint8_t mode;
        int32_t layer;
        float cost = 0;
    };

    explicit TileGridBuilder(const GroundPlan& plan);

    std::vector<uint8_t> Build() const;

    int32_t cols, rows;
    float size;
    float diagonal = 1.5f;
    /// By id: col + row * cols.
    std::vector<Tile> tiles;
};

}  // namespace support
