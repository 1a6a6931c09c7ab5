/*
 * Turns a ground plan into tiles and writes them as a header followed by one chunk of tile
 * records.
 */
#include "tests/support/tile_grid_builder.h"

#include "tests/support/chunk_writer.h"

namespace support {

TileGridBuilder::TileGridBuilder(const GroundPlan& plan) : cols(plan.cols()), rows(plan.rows()), size(plan.cellSize) {
    // Walking row by row gives the ids their order: with 4 columns, column 1 of row 2 is tile 9.
    for (const std::string& row : plan.cells) {
        for (const char cell : row) tiles.push_back({TerrainOf(cell), LayerOf(cell)});
    }
}

std::vector<uint8_t> TileGridBuilder::Build() const {
    constexpr uint32_t kMagic = 0xFABCCBAF;
    ChunkWriter cells;
    cells.Put(static_cast<int32_t>(tiles.size()));
    // Mode takes one byte and the other three values four each.
    for (const Tile& tile : tiles) cells.Put(tile.mode, /*max*/ int32_t{9}, tile.layer, tile.cost);
    ChunkWriter file;
    return file.Put(kMagic, /*version*/ int32_t{1}, cols, rows, size, /*sub*/ int32_t{1}, diagonal)
        .PutChunk(cells)
        .bytes;
}

}  // namespace support
