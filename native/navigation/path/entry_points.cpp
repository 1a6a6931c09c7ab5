// The entry points that hand out paths and jump links of a nav mesh.

#include <cmath>
#include <optional>

#include "native/navigation/path/path_finder.h"
#include "native/navigation/path/path_writer.h"
#include "native/navigation/scenes/scene_table.h"
#include "native/tarnvek.h"

using namespace tarnvek;
using namespace NavError;

namespace {

// One writer per thread, so concurrent calls do not mix their bytes. Its content lasts only until
// the next use on the same thread.
Nav::PathWriter& ThreadWriter() {
    thread_local Nav::PathWriter writer;
    return writer;
}

int32_t WriteJump(const JumpRoute& route, uint8_t* buffer, int32_t& size) {
    ThreadWriter().JumpBytes(route);
    return ThreadWriter().WriteBuffer(buffer, size);
}

// Takes the first match in file order, direction 0 before 1, skipping directions that the policy
// closes. The test is a square in x and z that ignores height: with radius 1 and a take-off at
// (10, 20), (10.5, 20.9) matches and (11, 20) does not.
std::optional<JumpRoute> RouteTakingOffAt(const NavMeshData& mesh, const NVec& position) {
    if (!position.IsFinite()) return std::nullopt;
    for (const NavJump& jump : mesh.jumps) {
        for (const int32_t direction : {0, 1}) {
            if (jump.Points(direction).empty() || !jump.Allows(direction)) continue;
            const NVec offset = position - jump.Points(direction).front().pos;
            if (std::abs(offset.x) < jump.radius && std::abs(offset.z) < jump.radius)
                return JumpRoute{&jump, direction};
        }
    }
    return std::nullopt;
}

}  // namespace

int32_t nav_find_path_buffer(intptr_t scene, cpp_pathfind_context context, uint8_t* buffer, int32_t* size,
                             const int32_t* excluded, int32_t count) {
    const auto mesh = Nav::Get<NavMeshData>(scene);
    if (!mesh || !size) return ERR_NULL_PTR;
    thread_local Nav::PathFinder finder;
    // `size` tells the failures apart: -1 when no path was found, 0 when the path did not fit the
    // buffer. Either way the capacity passed in is gone, so the caller must set it again before
    // retrying.
    if (const Code error = finder.Find(*mesh, context, excluded, count, ThreadWriter()); error != OK) {
        *size = -1;
        return error;
    }
    const Code status = ThreadWriter().WriteBuffer(buffer, *size);
    if (status != OK) *size = 0;
    return status;
}

int32_t nav_get_jump_path_buffer(intptr_t scene, int32_t id, int16_t direction, uint8_t* buffer, int32_t* size) {
    const auto mesh = Nav::Get<NavMeshData>(scene);
    if (!mesh || !size) return ERR_NULL_PTR;
    // Looked up by id alone, so a link is returned even when its policy closes it.
    const NavJump* jump = mesh->FindJump(id);
    return jump ? WriteJump({jump, direction}, buffer, *size) : ERR_NO_TARGET_FOUND;
}

int32_t nav_find_jump_path_buffer(intptr_t scene, cpp_vector3 position, int32_t* id, int32_t* direction,
                                  uint8_t* buffer, int32_t* size) {
    if (!id || !direction || !size) return ERR_NULL_PTR;
    const auto mesh = Nav::Get<NavMeshData>(scene);
    const auto route = mesh ? RouteTakingOffAt(*mesh, NVec::From(position)) : std::nullopt;
    // A missing mesh also ends up here, so both kinds of failure clear the caller's link to -1.
    if (!route) {
        *id = *direction = -1;
        return mesh ? ERR_NO_TARGET_FOUND : ERR_NULL_PTR;
    }
    // `id` and `direction` come in as the caller's previous answer. Finding the same link again
    // reports nothing new and leaves them as they are, so standing at a take-off does not return
    // it on every call.
    if (*id == route->jump->id && *direction == route->direction) return ERR_NO_TARGET_FOUND;
    *id = route->jump->id;
    *direction = route->direction;
    return WriteJump(*route, buffer, *size);
}
