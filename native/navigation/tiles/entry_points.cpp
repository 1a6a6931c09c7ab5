// The entry points of tile-grid scenes.

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "native/navigation/agents/moving_agent.h"
#include "native/navigation/scenes/scene_table.h"
#include "native/navigation/tiles/tile_casts.h"
#include "native/navigation/tiles/tile_data.h"
#include "native/navigation/tiles/tile_path_finder.h"
#include "native/tarnvek.h"

using namespace tarnvek;

namespace {

// Not every call reports success as 1: tile_remove_scene, tile_map_info and tile_update_agent
// answer 0.
constexpr int32_t kSucceeded = 1;
constexpr int32_t kFailed = -1;

int32_t Status(bool succeeded) { return succeeded ? kSucceeded : kFailed; }

// `size` brings in the capacity and takes out the full length, even when the list does not fit.
// With room for 3 and a list of 5, the first 3 are copied, `size` becomes 5 and the answer is -1.
// A null `output` copies nothing but still reports the length.
int32_t CopyList(const std::vector<int64_t>& list, int64_t* output, int32_t& size) {
    const int32_t capacity = std::exchange(size, static_cast<int32_t>(list.size()));
    // `size` is the list's length by now, so a negative capacity copies nothing and a large one
    // stops at the end.
    if (output) std::copy_n(list.begin(), std::clamp(capacity, 0, size), output);
    return Status(capacity >= size);
}

// The order matters: the move comes first, then an agent that ended on no passable tile is put on
// the centre of the nearest one, and the height is flattened last. Each step has its own mode
// flag.
void StepAgent(Nav::MovingAgent& agent, const TileData& grid, double delta) {
    if (agent.Has(PhysicMode::UseRvo)) {
        agent.velocity = agent.preferred.Unit() * agent.data.maxSpeed;
        agent.pos = agent.pos + agent.velocity * delta;
    }
    if (agent.Has(PhysicMode::UseGeometry) && !grid.Pass(agent.pos)) {
        if (const int32_t nearest = grid.Nearest(agent.pos); nearest >= 0) agent.pos = grid.Center(nearest);
    }
    if (agent.Has(PhysicMode::UseGravity)) agent.pos.y = 0;
}

void StepBullet(cpp_bullet& bullet, const TileData& grid) {
    const int32_t from = grid.Id(NVec::From(bullet.prevPosition)), to = grid.Id(NVec::From(bullet.position));
    // Leaving the grid counts as a hit, and testing the ids first keeps -1 from being used as an
    // index. A blocked tile stops the bullet only when it is higher than the tile it came from:
    // from layer 2 it passes a blocked tile of layer 2 and hits one of layer 3.
    const bool hitsWall = from < 0 || to < 0 || (!grid.Pass(to) && grid.cells[from].layer < grid.cells[to].layer);
    bullet.stopped = bullet.useCollide == 1 && hitsWall;
    // Updated after the test, which needs the old value.
    bullet.prevPosition = bullet.position;
    bullet.prevPosition.y = 0;
    if (bullet.useGravity == 1) bullet.position.y = 0;
}

}  // namespace

intptr_t tile_init_scene(const uint8_t* data, int32_t size, cpp_rect* bounds) {
    return Nav::Load<TileData>(data, size, bounds, "tile_init_scene: ");
}

int32_t tile_remove_scene(intptr_t scene) { return Nav::Remove(scene, typeid(TileData), kFailed); }

int32_t tile_map_info(intptr_t scene, tile_info* info) {
    const auto grid = Nav::Get<TileData>(scene);
    if (!grid || !info) return kFailed;
    *info = {grid->cols, grid->rows, static_cast<float>(grid->size), static_cast<float>(grid->diagonal)};
    return 0;
}

int32_t tile_set_terrain_mode(intptr_t scene, int32_t id, int16_t mode) {
    return tile_set_terrain_mode_list(scene, &id, 1, mode);
}

int32_t tile_set_terrain_mode_list(intptr_t scene, const int32_t* ids, int32_t count, int16_t mode) {
    const auto grid = Nav::Get<TileData>(scene);
    if (!grid || (!ids && count > 0)) return kFailed;
    for (int32_t i = 0; i < count; ++i) {
        // Ids off the grid are skipped without changing the answer.
        if (grid->Has(ids[i])) grid->cells[ids[i]].mode = static_cast<uint8_t>(mode);
    }
    return kSucceeded;
}

int32_t tile_get_tile_under_pos(intptr_t scene, cpp_vector3* pos) {
    const auto grid = Nav::Get<TileData>(scene);
    const int32_t id = grid && pos ? grid->Id(NVec::From(*pos)) : -1;
    if (id >= 0) pos->t = id;
    return Status(id >= 0);
}

int32_t tile_get_passable(intptr_t scene, cpp_vector3 pos) {
    const auto grid = Nav::Get<TileData>(scene);
    // 1 when passable, 0 when blocked or off the grid, -1 without a scene.
    return grid ? grid->Pass(NVec::From(pos)) : kFailed;
}

int32_t tile_get_location_info(intptr_t scene, cpp_location_info* info) {
    const auto grid = Nav::Get<TileData>(scene);
    if (!grid || !info) return kFailed;
    // Off the grid the id and the layer are -1, the height is left alone and the answer is 0; an
    // answer of -1 means a missing scene or argument.
    const int32_t id = grid->Id(NVec::From(info->pos));
    info->triangle = id;
    info->passable = grid->Pass(id);
    info->layer = static_cast<int16_t>(id >= 0 ? grid->cells[id].layer : -1);
    if (id >= 0) info->pos.y = 0;
    return id >= 0;
}

int32_t tile_get_nearest_passable_position(intptr_t scene, float /*radius*/, cpp_vector3* pos) {
    const auto grid = Nav::Get<TileData>(scene);
    if (!grid || !pos) return kFailed;
    // Tested apart from Nearest, which would name the same tile but lose the exact point to its
    // centre.
    if (grid->Pass(NVec::From(*pos))) return kSucceeded;
    const int32_t nearest = grid->Nearest(NVec::From(*pos));
    if (nearest >= 0) *pos = grid->Center(nearest).Export();
    return Status(nearest >= 0);
}

// Moves `pos` along the ray to the plane y = 0. From a height of 10 with direction.y = -2 the
// distance is 5, so the direction is added five times. A negative distance means the plane lies
// behind the ray; a level ray is turned away before the division.
int32_t tile_raycast(intptr_t scene, cpp_vector3* pos, cpp_vector3 direction) {
    if (!Nav::Get<TileData>(scene) || !pos || direction.y == 0) return kFailed;
    const NVec origin = NVec::From(*pos);
    const double distance = -origin.y / direction.y;
    const NVec hit = origin + NVec::From(direction) * distance;
    if (distance < 0 || !hit.IsFinite()) return kFailed;
    *pos = hit.Export();
    return kSucceeded;
}

// 1 when a tile blocks the way, 0 when it is clear and `pos` has become `end`.
int32_t tile_blockray(intptr_t scene, cpp_vector3* pos, cpp_vector3 end, float /*radius*/) {
    const auto grid = Nav::Get<TileData>(scene);
    if (!grid || !pos) return kFailed;
    const auto stop = Nav::TileBlock(*grid, NVec::From(*pos), NVec::From(end));
    *pos = stop ? stop->Export() : end;
    return stop.has_value();
}

int32_t tile_pushcast(intptr_t scene, cpp_vector3* pos, cpp_vector3 direction, float /*radius*/, float length) {
    const auto grid = Nav::Get<TileData>(scene);
    if (!grid || !pos) return kFailed;
    const auto moved = Nav::TilePush(*grid, NVec::From(*pos), NVec::From(direction), length);
    if (moved) *pos = moved->Export();
    return Status(moved.has_value());
}

int32_t tile_screen_passable(intptr_t scene, cpp_vector3* pos, cpp_vector3 direction, float length) {
    const auto grid = Nav::Get<TileData>(scene);
    if (!grid || !pos) return kFailed;
    NVec point;
    // `point` is set whether or not a place is found, so `pos` changes even when the answer is -1.
    const bool found = Nav::TileScreen(*grid, NVec::From(*pos), NVec::From(direction), length, point);
    *pos = point.Export();
    return Status(found);
}

int32_t tile_insert_entity(intptr_t scene, int32_t row, int32_t col, int64_t id) {
    const auto grid = Nav::Get<TileData>(scene);
    // Id gives -1 for a row or column off the grid, and InsertEntity refuses it.
    return Status(grid && grid->InsertEntity(grid->Id(row, col), id));
}

int32_t tile_remove_entity(intptr_t scene, int32_t row, int32_t col, int64_t id) {
    const auto grid = Nav::Get<TileData>(scene);
    return Status(grid && grid->RemoveEntity(grid->Id(row, col), id));
}

int32_t tile_rolecount(intptr_t scene, int32_t id) {
    const auto grid = Nav::Get<TileData>(scene);
    return grid ? grid->Count(id) : kFailed;
}

int32_t tile_rolelist(intptr_t scene, int32_t id, int64_t* output, int32_t* size) {
    const auto grid = Nav::Get<TileData>(scene);
    return grid && size ? CopyList(grid->EntitiesOn(id), output, *size) : kFailed;
}

int32_t tile_range_rolecount(intptr_t scene, cpp_rect rect, float /*radius*/) {
    const auto grid = Nav::Get<TileData>(scene);
    // Counts the full list, so an entity on two covered tiles counts twice.
    return grid ? static_cast<int32_t>(grid->EntitiesIn(rect).size()) : kFailed;
}

int32_t tile_range_rolelist(intptr_t scene, cpp_rect rect, int64_t* output, int32_t* size) {
    const auto grid = Nav::Get<TileData>(scene);
    return grid && size ? CopyList(grid->EntitiesIn(rect), output, *size) : kFailed;
}

// `size` is a number of bytes on the way in and a number of points on the way out. It is written
// on success only.
int32_t tile_find_path_buffer(intptr_t scene, cpp_pathfind_context context, uint8_t* buffer, int32_t* size,
                              const int32_t* excluded, int32_t count) {
    const auto grid = Nav::Get<TileData>(scene);
    if (!grid || !size) return PathFoundResult::Failure;
    // The points belong to the finder and last until the next search on this thread, hence the
    // copy below.
    thread_local Nav::TilePathFinder finder;
    const int32_t result = finder.Find(*grid, context, excluded, count);
    if (result != PathFoundResult::Success) return result;

    const std::span points = finder.points();
    // cmp_less compares by value, so a negative size is too small rather than a huge unsigned
    // number.
    if (!buffer || std::cmp_less(*size, points.size_bytes())) return PathFoundResult::Failure;
    std::memcpy(buffer, points.data(), points.size_bytes());
    *size = static_cast<int32_t>(points.size());
    return PathFoundResult::Success;
}

int32_t tile_update_agent(intptr_t scene, cpp_rvo context, cpp_agent* agents, int32_t count, cpp_bullet* bullets,
                          int32_t bulletCount) {
    const auto grid = Nav::Get<TileData>(scene);
    if (!grid || !Nav::IsArray(agents, count) || !Nav::IsArray(bullets, bulletCount)) return kFailed;
    const std::span<Nav::MovingAgent> moving = Nav::Pooled(agents, count);
    for (int32_t i = 0; i < count; ++i) {
        StepAgent(moving[i], *grid, context.delta);
        moving[i].WriteBack(agents[i]);
    }
    for (cpp_bullet& bullet : std::span(bullets, bulletCount)) StepBullet(bullet, *grid);
    return 0;
}
