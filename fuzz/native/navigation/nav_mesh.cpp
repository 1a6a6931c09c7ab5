// A nav-mesh file from outside, then every kind of question about what loaded: points, rays, paths, jumps, agents.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/native/navigation/query_points.h"
#include "native/tarnvek.h"

namespace {

cpp_agent Agent(int64_t id, fuzz::QueryPoints& points) {
    cpp_agent agent{};
    agent.id = id;
    agent.triangle = -1;
    agent.weight = 1 + points.Unit();
    agent.radius = 0.1f + points.Unit();
    agent.maxSpeed = 3 * points.Unit();
    agent.mode = static_cast<int16_t>(points.Bits() % 16);
    agent.pos = points.Next();
    agent.prefVelocity = points.Direction();
    agent.velocity = points.Direction();
    agent.neighborDistance = 5;
    agent.timeHorizon = 2;
    agent.timeHorizonObst = 0.5f;
    agent.obstDistance = 2;
    return agent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cpp_rect bounds{};
    const intptr_t scene = nav_init_scene(data, static_cast<int32_t>(size), &bounds);
    if (scene == 0) return 0;
    fuzz::QueryPoints points(data, size, bounds);
    nav_set_pmode(scene, static_cast<int32_t>(points.Bits() % 16));
    nav_height_map(scene);

    for (int i = 0; i < 8; ++i) {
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
        int32_t length = static_cast<int32_t>(buffer.size());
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

    std::array<int32_t, 3> terrain{0, static_cast<int32_t>(points.Bits() % 32), -1};
    nav_set_terrain_mode_list(scene, terrain.data(), static_cast<int32_t>(terrain.size()), TerrainMode::Block);
    nav_set_jump_path_policy(scene, static_cast<int32_t>(points.Bits() % 8), static_cast<int32_t>(points.Bits() % 4));

    std::vector<cpp_agent> agents;
    for (int64_t id = 0; id < 6; ++id) agents.push_back(Agent(id % 5, points));
    std::vector<cpp_bullet> bullets(2);
    for (cpp_bullet& bullet : bullets) {
        bullet = {.id = 1,
                  .triangle = -1,
                  .useGravity = 1,
                  .useCollide = 1,
                  .stopped = 0,
                  .prevPosition = points.Next(),
                  .position = points.Next()};
    }
    for (int step = 0; step < 3; ++step) {
        nav_update_agent(scene, {.delta = 0.1f}, agents.data(), static_cast<int32_t>(agents.size()), bullets.data(),
                         static_cast<int32_t>(bullets.size()));
        for (cpp_agent& agent : agents) {
            agent.mode = static_cast<int16_t>(points.Bits() % 16);
            agent.timeHorizon = 2;
        }
    }
    nav_remove_scene(scene);
    return 0;
}
