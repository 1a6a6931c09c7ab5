/*
 * Gives script code the navigation library's functions inside a C++ namespace, each as an inline
 * call that hands on its arguments. Nothing is checked or remembered in these wrappers, so the
 * rules for handles, counts and buffers fall to the caller. The leading :: on the inner calls
 * matters: without it the lookup would find the wrapper of the same name. Scene calls come in two
 * families, nav_ and tile_, both taking a plain `intptr_t`, so the compiler cannot tell their
 * handles apart. Calling `nav_set_logger` directly does not count as a `Start`, so a later first
 * `Start` still installs its logger.
 */
#pragma once

#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "native/tarnvek.h"

/// The framework's way into the navigation engine: its logger, the animation-name hash, and every navigation entry
/// point under its own name, forwarded unchanged (native/tarnvek.h documents each). Any thread, as the engine allows.
namespace keln::NavDll {

/// The first call of any `Start` installs the logger (`print_string` unless one is given) at the level (0 unless
/// given); every later call does nothing.
void Start();
// A literal 0 picks this overload, since int matches exactly and a null callback would need a
// conversion.
void Start(int32_t logLevel);
void Start(CppLogCallback logger);
void Start(CppLogCallback logger, int32_t logLevel);
/// Installs `print_string` again at another level, whether started or not.
void SetLogLevel(int32_t logLevel);
/// The engine's lines into `GlobalLogger`: 0 Log, 1 Warn, 2 Error; other types are dropped.
void print_string(const char* s, int32_t type);

/// The CRC-32 of the whole UTF-8 name.
int32_t AnimHash(std::string_view str);

// The entry points. The engine's names, so that script code reads the same either way.

inline int32_t nav_set_logger(CppLogCallback callback, int32_t level) { return ::nav_set_logger(callback, level); }
// `AnimHash` fills `length` with the string's byte count, 4 for "walk"; a direct caller has to
// supply it.
inline int32_t nav_anim_hash(const char* text, int32_t length) { return ::nav_anim_hash(text, length); }
// `bounds` is not const, so the library may write to it. The handle is kept nowhere here; the
// caller holds it for later calls and for `nav_remove_scene`.
inline intptr_t nav_init_scene(const uint8_t* data, int32_t size, cpp_rect* bounds) {
    return ::nav_init_scene(data, size, bounds);
}
inline intptr_t nav_create_scene() { return ::nav_create_scene(); }
inline int32_t nav_remove_scene(intptr_t scene) { return ::nav_remove_scene(scene); }
inline void nav_set_name(intptr_t scene, const char* name) { ::nav_set_name(scene, name); }
inline void nav_set_pmode(intptr_t scene, int32_t pmode) { ::nav_set_pmode(scene, pmode); }
inline int32_t nav_height_map(intptr_t scene) { return ::nav_height_map(scene); }

// `pos` goes in by pointer and may be changed, so pass a copy where the original is still needed.
inline int32_t nav_get_triangle_under_pos(intptr_t scene, cpp_vector3* pos) {
    return ::nav_get_triangle_under_pos(scene, pos);
}
// Takes `pos` by value, unlike its neighbours, so the caller's vector cannot change.
inline int32_t nav_get_passable(intptr_t scene, cpp_vector3 pos) { return ::nav_get_passable(scene, pos); }
inline int32_t nav_get_height(intptr_t scene, cpp_vector3* pos) { return ::nav_get_height(scene, pos); }
inline int32_t nav_get_normal(intptr_t scene, cpp_vector3* pos) { return ::nav_get_normal(scene, pos); }
inline int32_t nav_get_location_info(intptr_t scene, cpp_location_info* info) {
    return ::nav_get_location_info(scene, info);
}
// `mode` is 16 bits wide, so a larger int is cut on the way in: 70000 arrives as 4464.
inline int32_t nav_set_terrain_mode(intptr_t scene, int32_t triangle, int16_t mode) {
    return ::nav_set_terrain_mode(scene, triangle, mode);
}
inline int32_t nav_set_terrain_mode_list(intptr_t scene, const int32_t* triangles, int32_t count, int16_t mode) {
    return ::nav_set_terrain_mode_list(scene, triangles, count, mode);
}
inline int32_t nav_set_jump_path_policy(intptr_t scene, int32_t path, int32_t policy) {
    return ::nav_set_jump_path_policy(scene, path, policy);
}
inline int32_t nav_get_nearest_passable_position(intptr_t scene, float radius, cpp_vector3* pos) {
    return ::nav_get_nearest_passable_position(scene, radius, pos);
}
inline int32_t nav_raycast(intptr_t scene, cpp_vector3* origin, cpp_vector3 direction) {
    return ::nav_raycast(scene, origin, direction);
}
// `src` can be written to and `dst` is a copy, so the two ends are not interchangeable.
inline int32_t nav_blockray(intptr_t scene, cpp_vector3* src, cpp_vector3 dst, float radius) {
    return ::nav_blockray(scene, src, dst, radius);
}
// `radius` and `length` are neighbouring floats, so swapped arguments still compile.
inline int32_t nav_pushcast(intptr_t scene, cpp_vector3* pos, cpp_vector3 dir, float radius, float length) {
    return ::nav_pushcast(scene, pos, dir, radius, length);
}
inline int32_t nav_screen_passable(intptr_t scene, cpp_vector3* pos, cpp_vector3 dir, float length) {
    return ::nav_screen_passable(scene, pos, dir, length);
}
inline int32_t nav_find_camera_position(intptr_t scene, cpp_vector3* pos, cpp_vector3 lookat) {
    return ::nav_find_camera_position(scene, pos, lookat);
}

inline int32_t plant_updateforce(PlantInstance* plants, int32_t count, const float* colliders, int32_t colliderCount,
                                 float* forces, float force_mul, float lerp) {
    return ::plant_updateforce(plants, count, colliders, colliderCount, forces, force_mul, lerp);
}
// The parameters are exactly those of `plant_updateforce`, so the compiler cannot catch a call to
// the wrong one.
inline int32_t plant_updateforce_gpuinstancing(PlantInstance* plants, int32_t count, const float* colliders,
                                               int32_t colliderCount, float* forces, float force_mul, float lerp) {
    return ::plant_updateforce_gpuinstancing(plants, count, colliders, colliderCount, forces, force_mul, lerp);
}

// `NavCppPath::ReadPathBuffer` reads this buffer. It expects a part's length to be 12 header
// bytes, 4 for the point count and then the points, so two plain points of 13 bytes make 42.
inline int32_t nav_find_path_buffer(intptr_t scene, cpp_pathfind_context context, uint8_t* buffer, int32_t* size,
                                    const int32_t* excluded, int32_t count) {
    return ::nav_find_path_buffer(scene, context, buffer, size, excluded, count);
}
inline int32_t nav_find_jump_path_buffer(intptr_t scene, cpp_vector3 position, int32_t* prevPath, int32_t* prevDir,
                                         uint8_t* buffer, int32_t* size) {
    return ::nav_find_jump_path_buffer(scene, position, prevPath, prevDir, buffer, size);
}
// The buffer does not hold the link's id, so keep `path_id` for
// `NavCppJumPath::ReadJumpPathBuffer`. That reader also needs the size in bytes, 12 + 4 + 53 = 69
// for one animated point.
inline int32_t nav_get_jump_path_buffer(intptr_t scene, int32_t path_id, int16_t dir, uint8_t* buffer, int32_t* size) {
    return ::nav_get_jump_path_buffer(scene, path_id, dir, buffer, size);
}
// `rvo` is copied in, while `agents` and `bullets` may be changed in place, each with its own
// count.
inline int32_t nav_update_agent(intptr_t scene, cpp_rvo rvo, cpp_agent* agents, int32_t count, cpp_bullet* bullets,
                                int32_t bulletCount) {
    return ::nav_update_agent(scene, rvo, agents, count, bullets, bulletCount);
}

// Shaped like `nav_init_scene`, but the handle is for the tile_ calls and goes to
// `tile_remove_scene`.
inline intptr_t tile_init_scene(const uint8_t* data, int32_t size, cpp_rect* bounds) {
    return ::tile_init_scene(data, size, bounds);
}
inline int32_t tile_remove_scene(intptr_t scene) { return ::tile_remove_scene(scene); }
inline int32_t tile_raycast(intptr_t scene, cpp_vector3* origin, cpp_vector3 direction) {
    return ::tile_raycast(scene, origin, direction);
}
inline int32_t tile_pushcast(intptr_t scene, cpp_vector3* pos, cpp_vector3 dir, float radius, float length) {
    return ::tile_pushcast(scene, pos, dir, radius, length);
}
inline int32_t tile_blockray(intptr_t scene, cpp_vector3* src, cpp_vector3 dst, float radius) {
    return ::tile_blockray(scene, src, dst, radius);
}
inline int32_t tile_screen_passable(intptr_t scene, cpp_vector3* pos, cpp_vector3 dir, float length) {
    return ::tile_screen_passable(scene, pos, dir, length);
}
inline int32_t tile_get_tile_under_pos(intptr_t scene, cpp_vector3* pos) {
    return ::tile_get_tile_under_pos(scene, pos);
}
inline int32_t tile_get_passable(intptr_t scene, cpp_vector3 pos) { return ::tile_get_passable(scene, pos); }
inline int32_t tile_get_nearest_passable_position(intptr_t scene, float radius, cpp_vector3* pos) {
    return ::tile_get_nearest_passable_position(scene, radius, pos);
}
inline int32_t tile_set_terrain_mode(intptr_t scene, int32_t tile, int16_t mode) {
    return ::tile_set_terrain_mode(scene, tile, mode);
}
inline int32_t tile_set_terrain_mode_list(intptr_t scene, const int32_t* tiles, int32_t count, int16_t mode) {
    return ::tile_set_terrain_mode_list(scene, tiles, count, mode);
}
inline int32_t tile_get_location_info(intptr_t scene, cpp_location_info* info) {
    return ::tile_get_location_info(scene, info);
}
inline int32_t tile_range_rolecount(intptr_t scene, cpp_rect rect, float r) {
    return ::tile_range_rolecount(scene, rect, r);
}
// Entities are 64 bits wide, unlike tile ids, so the list needs `int64_t` elements.
inline int32_t tile_range_rolelist(intptr_t scene, cpp_rect rect, int64_t* list, int32_t* size) {
    return ::tile_range_rolelist(scene, rect, list, size);
}
inline int32_t tile_rolecount(intptr_t scene, int32_t tileId) { return ::tile_rolecount(scene, tileId); }
inline int32_t tile_rolelist(intptr_t scene, int32_t tileId, int64_t* list, int32_t* size) {
    return ::tile_rolelist(scene, tileId, list, size);
}
inline int32_t tile_map_info(intptr_t scene, tile_info* info) { return ::tile_map_info(scene, info); }
// Names the cell by row, then column, where `tile_rolelist` takes one tile id; swapping the two
// compiles unnoticed.
inline int32_t tile_insert_entity(intptr_t scene, int32_t row, int32_t col, int64_t entity) {
    return ::tile_insert_entity(scene, row, col, entity);
}
// These wrappers do not record where an entity was inserted, so the caller must know its row and
// column.
inline int32_t tile_remove_entity(intptr_t scene, int32_t row, int32_t col, int64_t entity) {
    return ::tile_remove_entity(scene, row, col, entity);
}
inline int32_t tile_find_path_buffer(intptr_t scene, cpp_pathfind_context context, uint8_t* buffer, int32_t* size,
                                     const int32_t* excluded, int32_t count) {
    return ::tile_find_path_buffer(scene, context, buffer, size, excluded, count);
}
inline int32_t tile_update_agent(intptr_t scene, cpp_rvo rvo, cpp_agent* agents, int32_t count, cpp_bullet* bullets,
                                 int32_t bulletCount) {
    return ::tile_update_agent(scene, rvo, agents, count, bullets, bulletCount);
}

}  // namespace keln::NavDll
