/*
 * Finds the short, bent line through a corridor of triangles. Pull turns the shared sides into
 * portals, ends them with the destination, and asks NextCorner for one bend after another until
 * the string arrives or the corner limit is reached. Each bend remembers its portal, and the next
 * search starts from there.
 */
#include "native/navigation/path/funnel.h"

namespace tarnvek::Nav {
namespace {

constexpr int kMaxCorners = 100;

/// The first slot of `from` that leads to `to`, or -1.
int Shared(const NavMeshData& mesh, const NavTri& from, const NavTri& to) {
    for (int slot = 0; slot < 3; ++slot) {
        if (mesh.crossings[from.id][slot].neighbour == to.id) return slot;
    }
    return -1;
}

}  // namespace

void Funnel::Reserve(size_t triangleCount) {
    // A corridor of n triangles has at most n - 1 shared sides, plus the portal for the
    // destination.
    portals_.reserve(triangleCount + 1);
    points_.reserve(kMaxCorners + 1);
}

Funnel::Walk Funnel::Pull(const NavMeshData& mesh, std::span<const NavTri* const> corridor, const NVec& src,
                          const NVec& dst) {
    portals_.clear();
    for (size_t i = 0; i + 1 < corridor.size(); ++i) {
        const NavTri& tri = *corridor[i];
        const int slot = Shared(mesh, tri, *corridor[i + 1]);
        if (slot >= 0) portals_.push_back({&tri.Corner(slot), &tri.Corner(slot + 1)});
    }
    // A portal of zero width forces the string to end exactly here. For a single triangle it is
    // the only portal, so NextCorner returns the destination at once.
    portals_.push_back({&dst, &dst});

    Post apex{&src, 0};
    points_.assign(1, {src});
    for (int corners = 0; corners < kMaxCorners && !Same(*apex.pos, dst); ++corners) {
        apex = NextCorner(apex);
        points_.push_back({*apex.pos});
    }
    return {points_, Same(*apex.pos, dst)};
}

/// Narrows the view from the apex portal by portal, until one of its sides would cross the other.
Funnel::Post Funnel::NextCorner(const Post& apex) const {
    // A point inside the view has a turn of at least 0 from the right side and at most 0 from the
    // left.
    const auto turn = [&apex](const Post& side, const NVec& next) { return Area(*apex.pos, *side.pos, next); };
    Post left{portals_[apex.portal].left, apex.portal};
    Post right{portals_[apex.portal].right, apex.portal};
    for (size_t i = apex.portal + 1; i < portals_.size(); ++i) {
        const Portal& portal = portals_[i];
        if (!Same(*portal.left, *left.pos)) {
            // The new left end lies beyond the right side, so the string must bend around the
            // right post. The crossing is tested before narrowing; otherwise the left side would
            // move past the right one.
            if (turn(right, *portal.left) < 0) return right;
            if (turn(left, *portal.left) <= 0) left = {portal.left, i};
        }
        if (!Same(*portal.right, *right.pos)) {
            if (turn(left, *portal.right) > 0) return left;
            if (turn(right, *portal.right) >= 0) right = {portal.right, i};
        }
    }
    // No side was crossed, so the destination is in plain view of the apex.
    return {portals_.back().left, portals_.size() - 1};
}

}  // namespace tarnvek::Nav
