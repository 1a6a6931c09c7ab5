// The entry points that create, change and remove nav-mesh scenes.

#include <libdeflate.h>

#include <cstring>

#include "native/navigation/mesh/nav_mesh_data.h"
#include "native/navigation/scenes/scene_table.h"
#include "native/tarnvek.h"

using namespace tarnvek;
using namespace NavError;

int32_t nav_set_logger(CppLogCallback callback, int32_t level) {
    constexpr int32_t kAcknowledgement = 50;
    Nav::SetLogger(callback, level);
    return kAcknowledgement;
}

// The CRC-32 of the text's bytes, as a signed number, so half of the possible hashes are negative.
// A length of -1 means that the text ends at its NUL; any other length is an upper limit, and an
// earlier NUL still ends the text. Null, or a length below -1, gives 0, and so does an empty text.
int32_t nav_anim_hash(const char* text, int32_t length) {
    if (!text || length < -1) return 0;
    const size_t count = length == -1 ? std::strlen(text) : strnlen(text, length);
    return static_cast<int32_t>(libdeflate_crc32(0, text, count));
}

intptr_t nav_init_scene(const uint8_t* data, int32_t size, cpp_rect* bounds) {
    return Nav::Load<NavMeshData>(data, size, bounds, "nav_init_scene: ");
}

intptr_t nav_create_scene() { return Nav::Add(std::make_shared<NavMeshData>()); }

int32_t nav_remove_scene(intptr_t scene) { return Nav::Remove(scene, typeid(NavMeshData), ERR_NULL_PTR); }

void nav_set_name(intptr_t scene, const char* name) {
    if (const auto mesh = Nav::Get<NavMeshData>(scene)) {
        // Null removes the name, which is not the same as an empty one.
        mesh->name = name ? std::optional<std::string>(name) : std::nullopt;
    }
}

void nav_set_pmode(intptr_t scene, int32_t mode) {
    if (const auto mesh = Nav::Get<NavMeshData>(scene)) mesh->pmode = mode;
}

int32_t nav_height_map(intptr_t scene) {
    const auto mesh = Nav::Get<NavMeshData>(scene);
    if (!mesh) return ERR_NULL_PTR;
    return mesh->heightMap.empty() ? ERR_NO_TARGET_FOUND : OK;
}

int32_t nav_set_terrain_mode(intptr_t scene, int32_t triangle, int16_t mode) {
    return nav_set_terrain_mode_list(scene, &triangle, 1, mode);
}

int32_t nav_set_terrain_mode_list(intptr_t scene, const int32_t* triangles, int32_t count, int16_t mode) {
    const auto mesh = Nav::Get<NavMeshData>(scene);
    // A null list is accepted when the count is 0 or less, since the loop then reads nothing.
    if (!mesh || (!triangles && count > 0)) return ERR_NULL_PTR;
    for (int32_t i = 0; i < count; ++i) {
        NavTri* tri = mesh->At(triangles[i]);
        // Stops without undoing anything: if the second of three triangles is unknown, the first
        // keeps its new mode and the third its old one.
        if (!tri) return ERR_NO_TARGET_FOUND;
        tri->terrain = mode;
    }
    return OK;
}

int32_t nav_set_jump_path_policy(intptr_t scene, int32_t id, int32_t policy) {
    const auto mesh = Nav::Get<NavMeshData>(scene);
    if (!mesh) return ERR_NULL_PTR;
    NavJump* jump = mesh->FindJump(id);
    if (!jump) return ERR_NO_TARGET_FOUND;
    // NavJump::Allows tests the bits 1 for forward and 2 for backward, so 3 opens both ways and 0
    // closes the link.
    jump->policy = static_cast<int16_t>(policy);
    return OK;
}
