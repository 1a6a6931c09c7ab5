// The questions that game code asks of a nav mesh between path searches.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "native/navigation/mesh/nav_mesh_data.h"
#include "native/navigation/queries/sweep.h"
#include "native/navigation/queries/walls.h"
#include "native/navigation/scenes/scene_table.h"
#include "native/tarnvek.h"

using namespace tarnvek;
using namespace NavError;

namespace {

/// Replaces `pos` by what `query(mesh, pos)` finds; leaves it alone when that is nothing.
template <typename Query>
int32_t Answer(intptr_t scene, cpp_vector3* pos, const Query& query) {
    const auto mesh = Nav::Get<NavMeshData>(scene);
    if (!mesh || !pos) return ERR_NULL_PTR;
    const std::optional<NVec> found = query(*mesh, NVec::From(*pos));
    if (!found) return ERR_NO_TARGET_FOUND;
    *pos = found->Export();
    return OK;
}

// Leaves the position as it is and puts the triangle's id in `t`, where Ground takes it as the
// first triangle to try.
std::optional<NVec> TagWithTriangle(const NavMeshData& mesh, const NVec& p) {
    const NavTri* tri = mesh.On(p);
    if (!tri) return std::nullopt;
    return p.Tagged(tri->id);
}

// A height map answers first; the triangles are asked only where it has no height. The triangle
// named by `t` is tried before the search through On, and the one that passes Plumb supplies
// `ground`.
std::optional<NVec> Ground(const NavMeshData& mesh, const NVec& p) {
    if (!p.IsFinite()) return std::nullopt;
    if (const auto height = mesh.heightMap.Height(p)) return NVec{p.x, *height, p.z};
    NVec ground;
    const auto isOver = [&](const NavTri* tri) { return tri && tri->Plumb(p, ground); };
    if (isOver(mesh.At(p.t)) || isOver(mesh.On(p, p.t))) return ground;
    return std::nullopt;
}

// Returns a plain vector, so Answer always counts it as found: without a height map, a point off
// the mesh gets kUp and not an error.
NVec GroundNormal(const NavMeshData& mesh, const NVec& p) {
    if (!mesh.heightMap.empty()) return mesh.heightMap.Normal(p);
    const NavTri* tri = mesh.On(p);
    return tri ? tri->normal : kUp;
}

// A point already over passable ground comes back untouched, however close to a wall; `radius`
// matters only once the point has to be moved. The final tag replaces the -1 that CollideEdge
// sets.
std::optional<NVec> NearestPassable(const NavMeshData& mesh, const NVec& p, double radius) {
    if (IsPassable(mesh.On(p))) return p;
    const NavTri* tri = mesh.Nearest(p);
    if (!tri) return std::nullopt;
    return Nav::CollideEdge(mesh, *tri, p, radius).Tagged(tri->id);
}

std::optional<NVec> Ray(const NavMeshData& mesh, const NVec& origin, const NVec& direction) {
    std::optional<NVec> hit;
    double least = std::numeric_limits<double>::max();
    for (const NavTri& tri : mesh.triangles) {
        NVec point;
        double distance;
        // Hits at a negative distance are dropped. The strict comparison keeps the earlier
        // triangle when two are equally far, as on a shared edge.
        if (tri.Ray(origin, direction, point, distance) && distance >= 0 && distance < least) {
            hit = point;
            least = distance;
        }
    }
    return hit;
}

int32_t BlockingLayer(const NavEdge& wall) {
    const NavTri* blocker = wall.right && !wall.right->Passable() ? wall.right : wall.left;
    return blocker ? blocker->layer : -1;
}

std::optional<NVec> PassablePointAround(const NavMeshData& mesh, const NVec& origin, const NVec& direction,
                                        double length) {
    constexpr double kTurnStep = 0.2617993878;  // 15 degrees
    constexpr int kTrialCount = 23;             // All the way round but straight back.

    const NavTri* start = mesh.On(origin);
    if (!start) return std::nullopt;
    const auto land = [&](const NVec& target) -> std::optional<NVec> {
        const NavTri* tri = mesh.On(target, start->id);
        if (!IsPassable(tri)) return std::nullopt;
        return tri->Surface(target);
    };
    // With no wall gathered only the straight step is tried, and a miss there ends the search
    // without turning.
    if (Nav::Gather(mesh, origin, length).walls.empty()) return land(origin + direction.Unit() * length);

    const NVec ahead = Flat(direction.Unit()).Unit();
    for (int trial = 0; trial < kTrialCount; ++trial) {
        // Alternates sides with a widening angle: trials 0, 1, 2, 3, 4 give steps 0, 1, -1, 2, -2,
        // and the last, 22, gives -11, which is 165 degrees. The smallest turn that lands
        // therefore wins.
        const int steps = trial % 2 == 1 ? (trial + 1) / 2 : -trial / 2;
        const double cosine = std::cos(steps * kTurnStep), sine = std::sin(steps * kTurnStep);
        const NVec target{origin.x + length * (ahead.x * cosine - ahead.z * sine), origin.y,
                          origin.z + length * (ahead.x * sine + ahead.z * cosine)};
        if (const auto landed = land(target)) return landed;
    }
    return std::nullopt;
}

// Raises the camera but does not lower it: at height 5 over ground at 7 it goes to 7, at height 9
// it stays. Over passable ground x, z and `t` are kept; otherwise the point is placed on the
// impassable triangle found there, or on the nearest one when there is none.
std::optional<NVec> CameraPosition(const NavMeshData& mesh, const NVec& p) {
    const NavTri* tri = mesh.On(p);
    if (IsPassable(tri)) return NVec{p.x, std::max(p.y, tri->Surface(p).y), p.z, p.t};
    if (!tri) tri = mesh.Nearest(p);
    if (!tri) return std::nullopt;
    const NVec ground = tri->Place(p);
    return NVec{ground.x, std::max(p.y, ground.y), ground.z};
}

}  // namespace

int32_t nav_get_triangle_under_pos(intptr_t scene, cpp_vector3* pos) { return Answer(scene, pos, TagWithTriangle); }

int32_t nav_get_passable(intptr_t scene, cpp_vector3 pos) {
    const auto mesh = Nav::Get<NavMeshData>(scene);
    if (!mesh) return ERR_NULL_PTR;
    return IsPassable(mesh->On(NVec::From(pos)));
}

int32_t nav_get_height(intptr_t scene, cpp_vector3* pos) { return Answer(scene, pos, Ground); }

int32_t nav_get_normal(intptr_t scene, cpp_vector3* pos) { return Answer(scene, pos, GroundNormal); }

int32_t nav_get_location_info(intptr_t scene, cpp_location_info* info) {
    const auto mesh = Nav::Get<NavMeshData>(scene);
    if (!mesh || !info) return ERR_NULL_PTR;
    const NVec pos = NVec::From(info->pos);
    // The incoming triangle id is the hint for the lookup and is overwritten below, so it has to
    // be read first. Being off the mesh is no error: the call still returns OK, with triangle and
    // layer at -1.
    const NavTri* tri = mesh->On(pos, info->triangle);
    info->pos = mesh->heightMap.Sample(tri ? tri->Surface(pos) : pos).Tagged(-1).Export();
    info->triangle = tri ? tri->id : -1;
    info->passable = IsPassable(tri);
    info->layer = tri ? tri->layer : -1;
    return OK;
}

int32_t nav_get_nearest_passable_position(intptr_t scene, float radius, cpp_vector3* pos) {
    return Answer(scene, pos, [&](const NavMeshData& mesh, const NVec& p) { return NearestPassable(mesh, p, radius); });
}

int32_t nav_raycast(intptr_t scene, cpp_vector3* pos, cpp_vector3 direction) {
    return Answer(scene, pos,
                  [&](const NavMeshData& mesh, const NVec& p) { return Ray(mesh, p, NVec::From(direction)); });
}

int32_t nav_blockray(intptr_t scene, cpp_vector3* pos, cpp_vector3 end, float radius) {
    const auto mesh = Nav::Get<NavMeshData>(scene);
    if (!mesh || !pos) return ERR_NULL_PTR;
    const NVec from = NVec::From(*pos), to = NVec::From(end), delta = to - from;
    const Nav::Surroundings around = Nav::Gather(*mesh, from, delta.Length() + radius);
    double s, u;
    const Nav::Wall* wall = around.FirstCrossed(from, to, s, u);
    if (!wall) {
        *pos = (around.start ? to : from).Tagged(0).Export();
        return 0;
    }
    // Steps back by `radius` along the ground, turned into a share of the segment: on a flat
    // length of 10 with radius 0.5, a wall at s 0.4 stops the point at 0.35, which is 3.5 along.
    const NVec stop = from + delta * (s - radius / Flat(delta).Length());
    *pos = mesh->heightMap.Sample(stop).Tagged(BlockingLayer(*wall->edge) - around.start->layer).Export();
    return 1;
}

int32_t nav_pushcast(intptr_t scene, cpp_vector3* pos, cpp_vector3 direction, float radius, float length) {
    const int32_t status = Answer(scene, pos, [&](const NavMeshData& mesh, const NVec& p) {
        return Nav::Push(mesh, p, NVec::From(direction), radius, length);
    });
    // Any status but ERR_NULL_PTR proves that `pos` is not null. The tag is set on failure too,
    // where Answer leaves the position alone.
    if (status != ERR_NULL_PTR) pos->t = -1;
    return status;
}

int32_t nav_screen_passable(intptr_t scene, cpp_vector3* pos, cpp_vector3 direction, float length) {
    const int32_t status = Answer(scene, pos, [&](const NavMeshData& mesh, const NVec& p) {
        return PassablePointAround(mesh, p, NVec::From(direction), length);
    });
    // Answer keeps the old position on a miss, but this call clears it, so a caller that still
    // needs it must hold a copy.
    if (status == ERR_NO_TARGET_FOUND) *pos = {0, 0, 0, 0};
    return status;
}

int32_t nav_find_camera_position(intptr_t scene, cpp_vector3* position, cpp_vector3 /*target*/) {
    return Answer(scene, position, CameraPosition);
}
