/*
 * Sorts triangles into a quadtree over x and z, so that a point lookup can skip most of them.
 * Insert hands a triangle down through quarters, which Split creates on demand, and Nearest picks
 * one quarter for a caller that descends step by step.
 */
#include "native/navigation/mesh/triangle_tree.h"

#include <algorithm>

namespace tarnvek {
namespace {

constexpr int kMaxDepth = 6;

}  // namespace

bool TriangleTree::Insert(const NavTri& tri, int depth) {
    // The node is a box, so holding all three corners means holding the whole triangle.
    if (!Contains(tri.a) || !Contains(tri.b) || !Contains(tri.c)) return false;
    if (depth < kMaxDepth) {
        if (children_.empty()) Split();
        for (TriangleTree& child : children_) {
            if (child.Insert(tri, depth + 1)) return true;
        }
    }
    // Reached at the depth limit, or when a dividing line cuts the triangle so that no quarter
    // holds it.
    items_.push_back({tri.box, &tri});
    return true;
}

const TriangleTree* TriangleTree::Nearest(const NVec& p) const {
    if (children_.empty()) return nullptr;
    return &*std::ranges::min_element(children_, {}, [&p](const TriangleTree& child) {
        return FlatBox::Between(child.min_, child.max_).BoxDistance(p);
    });
}

void TriangleTree::Split() {
    const NVec half = (max_ - min_) * 0.5;
    children_.reserve(4);
    for (int i = 0; i < 4; ++i) {
        // The low bit of `i` picks the x half and the high bit the z half, so 3 is the upper half
        // of both. Height is not divided.
        const NVec corner{min_.x + half.x * (i % 2), min_.y, min_.z + half.z * (i / 2)};
        children_.emplace_back(corner, NVec{corner.x + half.x, max_.y, corner.z + half.z});
    }
}

}  // namespace tarnvek
