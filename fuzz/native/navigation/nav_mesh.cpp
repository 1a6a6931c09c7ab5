// A nav-mesh file from outside, then every kind of question about what loaded: points, rays, paths, jumps, agents.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/native/navigation/query_points.h"
#include "native/tarnvek.h"

// Loads the input as a nav mesh and stops at once when the loader gives 0, then questions the
// scene in a fixed order: points and rays, paths and jumps, new terrain and jump settings, agent
// steps, removal. Points and numbers come from one `QueryPoints` generator seeded with the same
// bytes, so adding or dropping a draw changes the draws after it. No result is compared with an
// expected one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cpp_rect bounds{};
    const intptr_t scene = nav_init_scene(data, static_cast<int32_t>(size), &bounds);
    if (scene == 0) return 0;
    fuzz::QueryPoints points(data, size, bounds);
    nav_set_pmode(scene, static_cast<int32_t>(points.Bits() % 16));
    nav_height_map(scene);

    for (int i = 0; i < 8; ++i) {
        // `pos` is handed over by address, so it is drawn anew before each call that takes it; no
        // query then depends on what an earlier one may have left there.
        cpp_vector3 pos = points.Next();
        nav_get_triangle_under_pos(scene, &pos);
        nav_get_passable(scene, points.Next());
        pos = points.Next();
        nav_get_height(scene, &pos);
        pos = points.Next();
        nav_get_normal(scene, &pos);
        cpp_location_info info{.pos = points.Next(), .triangle = -1, .passable = 0, .layer = 0};
        nav_get_location_info(scene, &info);
        pos = points.Next();
        nav_get_nearest_passable_position(scene, points.Unit(), &pos);
        pos = points.Next();
        nav_raycast(scene, &pos, points.Direction());
        pos = points.Next();
        nav_blockray(scene, &pos, points.Next(), points.Unit());
        pos = points.Next();
        nav_pushcast(scene, &pos, points.Direction(), points.Unit(), 4 * points.Unit());
        pos = points.Next();
        nav_screen_passable(scene, &pos, points.Direction(), 4 * points.Unit());
        pos = points.Next();
        nav_find_camera_position(scene, &pos, points.Next());
    }

    std::vector<uint8_t> buffer(64 * 1024);
    for (int i = 0; i < 4; ++i) {
        const cpp_pathfind_context context{
            .src = points.Next(), .dst = points.Next(), .radius = points.Unit(), .loopAdd = 0};
        const std::array<int32_t, 2> excluded{static_cast<int32_t>(points.Bits() % 64), -1};
        // `length` also goes in by address, so each call in this loop starts again from the full
        // 65536 bytes.
        int32_t length = static_cast<int32_t>(buffer.size());
        // Odd rounds pass the list with its count of 2, even rounds a null pointer with a count of
        // 0.
        nav_find_path_buffer(scene, context, buffer.data(), &length, i % 2 ? excluded.data() : nullptr, i % 2 ? 2 : 0);
        int32_t id = static_cast<int32_t>(points.Bits() % 8);
        length = static_cast<int32_t>(buffer.size());
        nav_get_jump_path_buffer(scene, id, static_cast<int16_t>(i % 2), buffer.data(), &length);
        int32_t direction = -1;
        id = -1;
        length = static_cast<int32_t>(buffer.size());
        nav_find_jump_path_buffer(scene, points.Next(), &id, &direction, buffer.data(), &length);
    }
    // A buffer that is too small.
    int32_t small = 4;
    nav_find_path_buffer(scene, {.src = points.Next(), .dst = points.Next(), .radius = 0, .loopAdd = 0}, buffer.data(),
                         &small, nullptr, 0);

    // Set after the queries above, which thus run on the terrain as loaded; the agent steps below
    // run with the new modes.
    std::array<int32_t, 3> terrain{0, static_cast<int32_t>(points.Bits() % 32), -1};
    nav_set_terrain_mode_list(scene, terrain.data(), static_cast<int32_t>(terrain.size()), TerrainMode::Block);
    nav_set_jump_path_policy(scene, static_cast<int32_t>(points.Bits() % 8), static_cast<int32_t>(points.Bits() % 4));

    // The lambda puts `scene` before the five arguments that `StepCrowd` passes: step settings,
    // agents and their count, bullets and their count.
    fuzz::StepCrowd(points, [scene](auto... step) { nav_update_agent(scene, step...); });
    nav_remove_scene(scene);
    return 0;
}
