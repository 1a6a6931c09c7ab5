// What a nav mesh derives from its file, once.

#include "native/navigation/mesh/nav_mesh_data.h"

namespace tarnvek {
namespace {

/// The tree reaches this far above and below zero.
constexpr double kTreeHeight = 10000;

// Slot i is the side from corner i to corner i + 1, wrapping at the end. With corners 4, 7, 9 an
// edge between 4 and 9 lands in slot 2, whichever end it names first, since two neighbours may run
// along a shared side in opposite directions. An edge that matches no side changes nothing.
void FillSlot(NavTri& tri, const NavEdge& edge) {
    for (int slot = 0; slot < 3; ++slot) {
        const int32_t from = tri.vertices[slot], to = tri.vertices[(slot + 1) % 3];
        if ((from == edge.a && to == edge.b) || (from == edge.b && to == edge.a)) {
            tri.edges[slot] = &edge;
            return;
        }
    }
}

}  // namespace

// Each step feeds a later one: crossings need the slots and border counts, components follow
// crossings, and links are placed with the tree. A second run would append edges and departures
// again.
void NavMeshData::BuildIndexes() {
    LinkEdges();
    BuildCrossings();
    BuildComponents();
    BuildTree();
    AnchorJumps();
}

void NavMeshData::LinkEdges() {
    borders.resize(vertices.size());
    vertexEdges.resize(vertices.size());
    for (const NavEdge& edge : edges) {
        for (const int32_t vertex : {edge.a, edge.b}) {
            vertexEdges[vertex].push_back(&edge);
            // A missing side counts as not passable, so an outer edge adds one at both of its
            // ends.
            if (!IsPassable(edge.left) || !IsPassable(edge.right)) ++borders[vertex];
        }
        for (const NavTri* side : {edge.left, edge.right}) {
            if (side) FillSlot(triangles[side->id], edge);
        }
    }
}

void NavMeshData::BuildCrossings() {
    crossings.resize(triangles.size());
    for (const NavTri& tri : triangles) {
        for (int slot = 0; slot < 3; ++slot) {
            const NavEdge* edge = tri.edges[slot];
            const NavTri* neighbour = edge ? edge->Other(tri) : nullptr;
            // The neighbour is recorded even when its terrain blocks it, because terrain can
            // change later. Slots without an edge or neighbour keep -1.
            if (neighbour) crossings[tri.id][slot] = {neighbour->id, borders[edge->a] > 0 && borders[edge->b] > 0};
        }
    }
}

void NavMeshData::BuildComponents() {
    component.assign(triangles.size(), -1);
    std::vector<int32_t> stack;
    int32_t number = 0;
    // -1 marks a triangle as unvisited. Numbering it before it is pushed keeps it from being
    // stacked twice. If 0 and 1 share an edge and 2 stands alone, the numbers are 0, 0, 1.
    const auto claim = [&](int32_t id) {
        if (id < 0 || component[id] != -1) return;
        component[id] = number;
        stack.push_back(id);
    };
    for (const NavTri& seed : triangles) {
        if (component[seed.id] != -1) continue;
        claim(seed.id);
        while (!stack.empty()) {
            const int32_t id = stack.back();
            stack.pop_back();
            for (const Crossing& crossing : crossings[id]) claim(crossing.neighbour);
        }
        ++number;
    }
}

void NavMeshData::BuildTree() {
    tree = Tree({min.x, -kTreeHeight, min.z}, {max.x, kTreeHeight, max.z});
    // The root then stays without items, so a lookup in it finds nothing.
    if (!IsSearchable()) return;
    for (const NavTri& tri : triangles) tree.Insert(tri, 0);
}

void NavMeshData::AnchorJumps() {
    departures.resize(triangles.size());
    for (NavJump& jump : jumps) {
        if (jump.forward.empty()) continue;
        jump.start = On(jump.forward.front().pos);
        jump.end = On(jump.forward.back().pos);
        // A link with an end off the mesh gets no departures and so is not offered per triangle,
        // but it stays in `jumps`, where it can still be found by id or position.
        if (!jump.start || !jump.end) continue;
        for (const int32_t direction : {0, 1}) departures[jump.Departure(direction)->id].push_back({&jump, direction});
    }
}

}  // namespace tarnvek
