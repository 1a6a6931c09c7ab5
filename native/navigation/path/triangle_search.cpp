#include "native/navigation/path/triangle_search.h"

namespace tarnvek::Nav {
namespace {

using Frontier = SearchFrontier<SearchNode>;

bool MayEnter(const SearchRules& rules, const NavTri& tri) {
    return tri.Passable() && !rules.excluded.Contains(tri.id);
}

void CrossEdges(const SearchRules& rules, const SearchNode& node, const NVec& dst, Frontier& frontier) {
    const NavTri& tri = *node.tri;
    for (int slot = 0; slot < 3; ++slot) {
        const auto [id, pinched] = rules.mesh.crossings[tri.id][slot];
        if (id < 0) continue;
        const NavTri& neighbour = rules.mesh.triangles[id];
        if (node.parent && node.parent->tri == &neighbour) continue;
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
