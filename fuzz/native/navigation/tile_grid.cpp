// A tile-grid file from outside, then every kind of question about what loaded: tiles, casts, entities, paths, agents.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/native/navigation/query_points.h"
#include "native/tarnvek.h"

// Loads the input as a tile grid, stops when the loader gives 0, and otherwise runs point and ray
// queries, entity changes and counts, path searches, a terrain change and agent steps before
// removing the scene. The map info read at the start sets the ranges from which rows, columns and
// tile numbers are drawn. The other draws come from the same generator, seeded with the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cpp_rect bounds{};
    const intptr_t scene = tile_init_scene(data, static_cast<int32_t>(size), &bounds);
    if (scene == 0) return 0;
    fuzz::QueryPoints points(data, size, bounds);
    tile_info info{};
    tile_map_info(scene, &info);

    for (int i = 0; i < 8; ++i) {
        cpp_vector3 pos = points.Next();
        tile_get_tile_under_pos(scene, &pos);
        tile_get_passable(scene, points.Next());
        cpp_location_info location{.pos = points.Next(), .triangle = -1, .passable = 0, .layer = 0};
        tile_get_location_info(scene, &location);
        pos = points.Next();
        tile_get_nearest_passable_position(scene, 0, &pos);
        pos = points.Next();
        tile_raycast(scene, &pos, points.Direction());
        pos = points.Next();
        tile_blockray(scene, &pos, points.Next(), 0);
        pos = points.Next();
        tile_pushcast(scene, &pos, points.Direction(), 0, 4 * points.Unit());
        pos = points.Next();
        tile_screen_passable(scene, &pos, points.Direction(), 4 * points.Unit());
    }

    // Raised to at least 1, so that the ranges computed from them below are never empty, even when
    // the map info reports no rows or columns.
    const int32_t cols = info.col > 0 ? info.col : 1, rows = info.row > 0 ? info.row : 1;
    for (int64_t id = 0; id < 4; ++id) {
        // With 10 rows the remainder is 0 to 11 and the row -1 to 10, one step outside the grid on
        // either side; columns work the same way.
        const auto row = static_cast<int32_t>(points.Bits() % (rows + 2)) - 1;
        const auto col = static_cast<int32_t>(points.Bits() % (cols + 2)) - 1;
        tile_insert_entity(scene, row, col, id);
        // Ids 1 and 3 are taken out right after they go in, ids 0 and 2 are not; the role queries
        // come after both.
        if (id % 2) tile_remove_entity(scene, row, col, id);
    }
    std::array<int64_t, 8> roles{};
    for (int i = 0; i < 2; ++i) {
        // 3 columns and 4 rows give 0 to 12, one more value than there are tiles.
        const auto tile = static_cast<int32_t>(points.Bits() % (cols * rows + 1));
        tile_rolecount(scene, tile);
        int32_t count = static_cast<int32_t>(roles.size());
        tile_rolelist(scene, tile, roles.data(), &count);
        const cpp_vector3 corner = points.Next();
        const cpp_rect rect{corner.x, corner.z, 4 * points.Unit() * info.size, 4 * points.Unit() * info.size};
        tile_range_rolecount(scene, rect, 0);
        // `count` went in by address above, so the capacity of 8 is restored before the second
        // list.
        count = static_cast<int32_t>(roles.size());
        tile_range_rolelist(scene, rect, roles.data(), &count);
    }

    std::vector<uint8_t> buffer(64 * 1024);
    for (int i = 0; i < 4; ++i) {
        const cpp_pathfind_context context{.src = points.Next(), .dst = points.Next(), .radius = 0, .loopAdd = 0};
        const std::array<int32_t, 2> excluded{static_cast<int32_t>(points.Bits() % (cols * rows + 1)), -1};
        // The last round claims only 16 bytes, and being odd it also passes the excluded list.
        int32_t length = static_cast<int32_t>(i == 3 ? 16 : buffer.size());
        tile_find_path_buffer(scene, context, buffer.data(), &length, i % 2 ? excluded.data() : nullptr, i % 2 ? 2 : 0);
    }

    std::array<int32_t, 3> terrain{0, static_cast<int32_t>(points.Bits() % (cols * rows + 1)), -1};
    tile_set_terrain_mode_list(scene, terrain.data(), static_cast<int32_t>(terrain.size()), TerrainMode::Block);

    fuzz::StepCrowd(points, [scene](auto... step) { tile_update_agent(scene, step...); });
    tile_remove_scene(scene);
    return 0;
}
