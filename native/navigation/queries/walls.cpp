/*
 * Finds the walls around a point by spreading from edge to edge, outward from a triangle under or
 * near it, so a wall counts only when edges in range connect it to that triangle. Gather collects
 * the walls that face the point and drops those hidden behind others, which gives the list that
 * FirstCrossed scans. IsClear runs the same spread but counts every wall it reaches. CollideEdge
 * does not spread: it looks only at the edges of the one triangle it is given.
 */
#include "native/navigation/queries/walls.h"

#include <algorithm>

#include "native/navigation/containers/id_set.h"

namespace tarnvek::Nav {
namespace {

double DistanceTo(const NavMeshData& mesh, const NavEdge& edge, const NVec& point) {
    return (Segment(point, mesh.vertices[edge.a], mesh.vertices[edge.b], false) - point).Length();
}

/// Whether `point` lies strictly behind the wall, as seen from its passable side.
bool Outside(const Wall& wall, const NVec& point) {
    // A wall has just one passable side, and the centre of that triangle shows which sign means
    // inside. Areas of 2 and -3 multiply to -6, so the point is outside; a point on the wall's
    // line gives 0 and is not.
    const NavTri* inside = IsPassable(wall.edge->left) ? wall.edge->left : wall.edge->right;
    return Area(wall.a, wall.b, point) * Area(wall.a, wall.b, inside->center) < 0;
}

/// Spreads breadth first from the edges of `start` over the walkable edges within `radius`, and shows each to `reach`
/// once its neighbours are queued.
template <class Reach>
void Spread(const NavMeshData& mesh, const NavTri& start, const NVec& point, double radius, Reach&& reach) {
    // Kept per thread and reused between calls; `reach` must not start the same spread again,
    // which would reset both while they are being walked.
    thread_local IdSet visited;
    thread_local std::vector<const NavEdge*> queue;
    visited.Reset(mesh.edges.size());
    queue.clear();
    const auto visit = [](const NavEdge* edge) {
        if (visited.Insert(edge->id)) queue.push_back(edge);
    };
    for (const NavEdge* edge : start.edges) {
        if (edge && DistanceTo(mesh, *edge, point) < radius) visit(edge);
    }
    // The queue grows while it is walked, so it is indexed; `edge` refers to the edge itself and
    // not to a queue slot, so it survives a reallocation.
    for (size_t next = 0; next < queue.size(); ++next) {
        const NavEdge& edge = *queue[next];
        for (const int32_t vertex : {edge.a, edge.b}) {
            for (const NavEdge* other : mesh.vertexEdges[vertex]) {
                if (visited.Contains(other->id) || !(IsPassable(other->left) || IsPassable(other->right))) continue;
                if (DistanceTo(mesh, *other, point) <= radius) visit(other);
            }
        }
        reach(edge);
    }
}

std::vector<Wall> FacingWalls(const NavMeshData& mesh, const NavTri& start, const NVec& point, double radius) {
    std::vector<Wall> facing;
    Spread(mesh, start, point, radius, [&](const NavEdge& edge) {
        const Wall wall{&edge, mesh.vertices[edge.a], mesh.vertices[edge.b]};
        // IsWall has to come first, because Outside relies on exactly one passable side.
        if (edge.IsWall() && !Outside(wall, point)) facing.push_back(wall);
    });
    return facing;
}

bool IsHidden(const Wall& wall, const NVec& point, const std::vector<Wall>& walls) {
    const NVec middle = Midpoint(wall.a, wall.b);
    return std::ranges::any_of(walls, [&](const Wall& other) {
        double s, u;
        return other.edge != wall.edge && Intersect(point, middle, other.a, other.b, s, u);
    });
}

}  // namespace

const Wall* Surroundings::FirstCrossed(const NVec& from, const NVec& to, double& s, double& u) const {
    for (const Wall& wall : walls) {
        if (Intersect(from, to, wall.a, wall.b, s, u)) return &wall;
    }
    return nullptr;
}

Surroundings Gather(const NavMeshData& mesh, const NVec& point, double radius) {
    Surroundings around;
    around.start = mesh.On(point);
    if (!around.start) around.start = mesh.Nearest(point);
    if (!around.start) return around;

    const std::vector<Wall> facing = FacingWalls(mesh, *around.start, point, radius);
    for (const Wall& wall : facing) {
        // Tested against the whole list and not just the walls kept so far, so a hidden wall still
        // hides others and the order of discovery does not change which ones stay.
        if (!IsHidden(wall, point, facing)) around.walls.push_back(wall);
    }
    return around;
}

bool IsClear(const NavMeshData& mesh, const NavTri& near, const NVec& point, double radius) {
    const NavTri* under = mesh.On(point, near.id);
    if (!IsPassable(under)) return false;
    bool clear = true;
    // Every wall that the spread reaches counts, whichever way it faces and whatever hides it.
    Spread(mesh, *under, point, radius, [&](const NavEdge& edge) {
        if (!edge.IsWall()) return;
        const NVec flat = Flat(point);
        const NVec nearest = Segment(flat, Flat(mesh.vertices[edge.a]), Flat(mesh.vertices[edge.b]), false);
        if ((flat - nearest).Length() < radius) clear = false;
    });
    return clear;
}

NVec CollideEdge(const NavMeshData& mesh, const NavTri& tri, const NVec& point, double radius) {
    const NVec placed = tri.Place(point);
    NVec push;
    for (const NavEdge* edge : tri.edges) {
        if (!edge || IsPassable(edge->Other(tri)) || !(DistanceTo(mesh, *edge, placed) < radius)) continue;
        // The normal is taken to the left of a to b and turned round when `tri` lies on the right,
        // so that it points into `tri`. Pushes add up: in a square corner with radius 0.5 the
        // point moves 0.5 away from both walls, about 0.71 in all.
        const NVec leftward = LeftOf(mesh.vertices[edge->b] - mesh.vertices[edge->a]).Unit();
        push = push + (&tri == edge->right ? -leftward : leftward) * radius;
    }
    return (push.Sqr() >= 1e-6 ? tri.Surface(placed + push) : placed).Tagged(-1);
}

}  // namespace tarnvek::Nav
