/*
 * Answers a path request in three stages. Both ends are placed on usable triangles, Search links
 * triangles from start to goal, and PathBytes turns that chain into alternating walks and jumps
 * for the writer. The scratch storage is shared by all calls on one finder, so a finder serves one
 * request at a time.
 */
#include "native/navigation/path/path_finder.h"

#include <algorithm>
#include <optional>

namespace tarnvek::Nav {
namespace {

constexpr int64_t kBaseLimit = 3000;

/// The point of `tri` nearest to `pos`, drawn in toward the centre by at most `radius`.
PathEnd StepInside(const NavTri& tri, const NVec& pos, double radius) {
    const NVec onBoundary = tri.Nearest(pos, false);
    return {&tri, tri.Surface(onBoundary + (tri.center - onBoundary).ShortenedTo(radius))};
}

std::optional<PathEnd> Prepare(const SearchRules& rules, const NVec& pos) {
    // `pos.t` serves as the hint that picks between storeys.
    const NavTri* under = rules.mesh.On(pos, pos.t);
    // IsPassable is false for null, so it must come before the use of `under->id`. A usable
    // triangle keeps the requested point; otherwise the end moves into a nearby one.
    if (IsPassable(under) && !rules.excluded.Contains(under->id)) return PathEnd{under, under->Surface(pos)};
    const NavTri* nearest = rules.mesh.Nearest(pos, &rules.excluded);
    if (!nearest) return std::nullopt;
    return StepInside(*nearest, pos, rules.radius);
}

}  // namespace

NavError::Code PathFinder::Find(const NavMeshData& mesh, const cpp_pathfind_context& request, const int32_t* excluded,
                                int32_t excludedCount, PathWriter& writer) {
    const size_t triangleCount = mesh.triangles.size();
    trail_.reserve(triangleCount);
    corridor_.reserve(triangleCount);
    funnel_.Reserve(triangleCount);
    excluded_.Assign(triangleCount, excluded, excludedCount);
    // With 0.0f as the first argument, a NaN radius becomes 0 as a negative one does. The limit is
    // summed in 64 bits: a `loopAdd` of 500 gives 3500, and -5000 gives 0.
    const SearchRules rules{mesh, excluded_, std::max(0.0f, request.radius),
                            std::max<int64_t>(0, kBaseLimit + request.loopAdd)};

    const auto from = Prepare(rules, NVec::From(request.src));
    auto to = Prepare(rules, NVec::From(request.dst));
    if (!from || !to) return NavError::ERR_PATH_FIND_FAIL;

    SearchResult result = Search(rules, *from, *to, frontier_);
    // The replacement goal is taken from the failed result before the second search reuses the
    // frontier. If that search fails as well, its error is returned and nothing is written.
    if (result.error != NavError::OK) {
        // Walk as close to the goal as the search came.
        to = StepInside(*result.node->tri, to->pos, rules.radius);
        result = Search(rules, *from, *to, frontier_);
    }
    if (result.error == NavError::OK) PathBytes(mesh, *result.node, from->pos, to->pos, writer);
    return result.error;
}

void PathFinder::PathBytes(const NavMeshData& mesh, const SearchNode& goal, const NVec& src, const NVec& dst,
                           PathWriter& writer) {
    trail_.clear();
    // Parents lead from the goal to the start, so the loop below runs through the trail in
    // reverse.
    for (const SearchNode* node = &goal; node; node = node->parent) trail_.push_back(node);

    NVec walkStart = src;
    const auto walkTo = [&](const NVec& walkEnd) {
        const Funnel::Walk walk = funnel_.Pull(mesh, corridor_, walkStart, walkEnd);
        writer.AddPart({.points = walk.points}, mesh.heightMap);
        return walk.arrived;
    };

    writer.BeginPath();
    corridor_.clear();
    for (auto node = trail_.rbegin(); node != trail_.rend(); ++node) {
        // A jump closes the current corridor, and its landing triangle opens the next. For
        // triangles A, B, then a jump to C, the parts are a walk through A and B, the jump, and a
        // walk inside C.
        if (const auto [jump, direction] = (*node)->arrival; jump) {
            const std::vector<NavPoint>& points = jump->Points(direction);
            // What follows a walk that was cut short could only be reached through walls.
            if (!walkTo(points.front().pos)) return;
            writer.AddPart({jump->id, jump->type, jump->DepartureTag(direction), jump->ArrivalTag(direction), points},
                           mesh.heightMap);
            walkStart = points.back().pos;
            corridor_.clear();
        }
        corridor_.push_back((*node)->tri);
    }
    // The last walk is written even when its corridor is a single triangle. If it hits the corner
    // limit, the path ends at its last corner and Find still returns OK.
    walkTo(dst);
}

}  // namespace tarnvek::Nav
