#include "native/navigation/path/triangle_search.h"

#include <algorithm>
#include <bit>

namespace tarnvek::Nav {
namespace {

using Frontier = SearchFrontier<SearchNode>;

bool MayEnter(const SearchRules& rules, const NavTri& tri) {
    return tri.Passable() && !rules.excluded.Contains(tri.id);
}

/// One bit for each slot that has a neighbour other than the parent. As a mask it costs no unpredictable branches.
unsigned OnwardSlots(const NavMeshData& mesh, const SearchNode& node) {
    const int32_t parent = node.parent ? node.parent->tri->id : -1;
    unsigned slots = 0;
    for (int slot = 0; slot < 3; ++slot) {
        const int32_t neighbour = mesh.crossings[node.tri->id][slot].neighbour;
        slots |= ((neighbour >= 0) & (neighbour != parent)) << slot;
    }
    return slots;
}

/// A large mesh does not fit the nearer caches, and the neighbours of an open triangle are the next to be measured.
/// Inlined by force: g++ drops a call to a function that does nothing but prefetch.
[[gnu::always_inline]] inline void PrefetchNeighbours(const NavMeshData& mesh, int32_t id) {
    for (const NavMeshData::Crossing& crossing : mesh.crossings[id]) {
        const NavTri& neighbour = mesh.triangles[std::max(crossing.neighbour, 0)];
        __builtin_prefetch(&neighbour);
        __builtin_prefetch(&neighbour.b);
        __builtin_prefetch(&neighbour.c.z);
    }
}

void CrossEdges(const SearchRules& rules, const SearchNode& node, const NVec& dst, Frontier& frontier) {
    const NavTri& tri = *node.tri;
    for (unsigned onward = OnwardSlots(rules.mesh, node); onward != 0; onward &= onward - 1) {
        const int slot = std::countr_zero(onward);
        const auto [id, pinched] = rules.mesh.crossings[tri.id][slot];
        const NavTri& neighbour = rules.mesh.triangles[id];
        const NVec &first = tri.Corner(slot), &second = tri.Corner(slot + 1);
        if (pinched && (second - first).Length() < rules.radius) continue;

        const NVec entry = Midpoint(first, second);
        const double g = node.g + (entry - node.entry).Length();
        if (SearchNode* known = frontier.Find(id)) {
            if (frontier.Improve(*known, node, g)) {
                known->entry = entry;
                known->arrival = {};
            }
        } else if (MayEnter(rules, neighbour)) {
            frontier.Open(id, {&neighbour, &node, {}, g, neighbour.Distance(dst), entry});
            PrefetchNeighbours(rules.mesh, id);
        }
    }
}

/// Unlike an edge, a link never improves a triangle that has been reached already.
void TakeJumps(const SearchRules& rules, const SearchNode& node, const NVec& dst, Frontier& frontier) {
    for (const JumpRoute& route : rules.mesh.departures[node.tri->id]) {
        const NavTri& arrival = *route.jump->Arrival(route.direction);
        if (!route.jump->Allows(route.direction) || !MayEnter(rules, arrival) || frontier.Find(arrival.id)) continue;
        const NVec& entry = route.jump->Points(route.direction).back().pos;
        const double g = node.g + (entry - node.entry).Length();
        frontier.Open(arrival.id, {&arrival, &node, route, g, arrival.Distance(dst), entry});
    }
}

}  // namespace

SearchResult Search(const SearchRules& rules, const PathEnd& from, const PathEnd& to, Frontier& frontier) {
    frontier.Reset(rules.mesh.triangles.size());
    const SearchNode* best =
        &frontier.Open(from.tri->id, {from.tri, nullptr, {}, 0, from.tri->Distance(to.pos), from.pos});
    for (int64_t expanded = 0; frontier.hasOpenNodes() && expanded <= rules.limit; ++expanded) {
        const SearchNode& node = frontier.PopLowest();
        if (node.tri == to.tri) return {&node, NavError::OK};
        if (node.h < best->h) best = &node;
        CrossEdges(rules, node, to.pos, frontier);
        TakeJumps(rules, node, to.pos, frontier);
    }
    return {best, frontier.hasOpenNodes() ? NavError::ERR_OVER_MAX_LOOP : NavError::ERR_OPEN_EMPTY};
}

}  // namespace tarnvek::Nav
