/*
 * Finds the triangle under a point, or the usable one nearest to it. On tries the caller's hint
 * first, then the tree, and has WalkFrom decide only where connected triangles overlap; it accepts
 * blocked terrain too. Nearest follows the tree from node to node and takes one candidate from
 * each through NearestItem, which passes over impassable and excluded triangles.
 */
#include "native/navigation/mesh/nav_mesh_data.h"

#include <algorithm>
#include <limits>

namespace tarnvek {
namespace {

constexpr double kFarthest = std::numeric_limits<double>::max();

// Squared. The test for containment comes first because NavTri::Nearest returns a boundary point
// even from inside.
double FlatDistance(const NavTri& tri, const NVec& p) {
    return tri.Contains(p) ? 0 : NavTri::Metric(tri.Nearest(p, true) - p, true);
}

/// Among one node's own triangles, the first usable one that is nearest to `p` as seen from above.
const NavTri* NearestItem(const TriangleTree& node, const NVec& p, const IdSet* excluded) {
    const NavTri* nearest = nullptr;
    double least = kFarthest;
    for (const auto& [box, tri] : node.items()) {
        // The slack keeps rounding from hiding a triangle that is nearer by a hair.
        if (nearest && box.BoxDistance(p) > least * 1.000000001 + 1e-12) continue;
        if (!tri->Passable() || (excluded && excluded->Contains(tri->id))) continue;
        const double distance = FlatDistance(*tri, p);
        if (distance < least) {
            nearest = tri;
            least = distance;
        }
    }
    return nearest;
}

}  // namespace

cpp_rect NavMeshData::Bounds() const {
    const cpp_vector3 corner = min.Export(), size = (max - min).Export();
    return {corner.x, corner.z, size.x, size.z};
}

NavJump* NavMeshData::FindJump(int32_t id) {
    const auto found = std::ranges::find(jumps, id, &NavJump::id);
    return found == jumps.end() ? nullptr : &*found;
}

const NavTri* NavMeshData::On(const NVec& p, int32_t hint) const {
    if (!IsSearchable() || !p.IsFinite()) return nullptr;
    const NavTri* hinted = At(hint);
    if (!hinted) return tree.Find(p, [](const NavTri&) { return true; });
    if (hinted->Contains(p)) return hinted;

    // Only where connected triangles lie above one another does it take a walk to choose.
    const NavTri* first = nullptr;
    // Refusing the first match while remembering it makes the search go on to a second. Without
    // one, `first` is the answer, or null if nothing connected to the hint lies under `p`.
    const NavTri* second = tree.Find(p, [&](const NavTri& tri) {
        if (component[tri.id] != component[hint]) return false;
        if (!first) first = &tri;
        return first != &tri;
    });
    return second ? WalkFrom(*hinted, p) : first;
}

// Breadth first, so the triangle found is one that takes the fewest crossings from `start`.
// Terrain plays no part.
const NavTri* NavMeshData::WalkFrom(const NavTri& start, const NVec& p) const {
    thread_local IdSet walkMarks;
    thread_local std::vector<int32_t> walkQueue;
    walkMarks.Reset(triangles.size());
    walkMarks.Insert(start.id);
    walkQueue.reserve(triangles.size());
    walkQueue.assign(1, start.id);
    // By index, because the queue grows during the loop. The marks admit each triangle once, so it
    // never outgrows its reserve.
    for (size_t next = 0; next < walkQueue.size(); ++next) {
        const NavTri& tri = triangles[walkQueue[next]];
        if (tri.Contains(p)) return &tri;
        for (const Crossing& crossing : crossings[tri.id]) {
            if (crossing.neighbour >= 0 && walkMarks.Insert(crossing.neighbour))
                walkQueue.push_back(crossing.neighbour);
        }
    }
    return nullptr;
}

const NavTri* NavMeshData::Nearest(const NVec& p, const IdSet* excluded) const {
    if (!p.IsFinite()) return nullptr;
    const NavTri* best = nullptr;
    double bestDistance = kFarthest;
    // Within a node the distance seen from above decides; between nodes it is `Distance`, which
    // counts height too once `p` is off the triangle.
    for (const Tree* node = &tree; node; node = node->Nearest(p)) {
        const NavTri* candidate = NearestItem(*node, p, excluded);
        if (!candidate) continue;
        const double distance = candidate->Distance(p);
        // Near enough to end the search, so of several such triangles the first node's candidate
        // wins.
        if (distance <= 1e-6) return candidate;
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace tarnvek
