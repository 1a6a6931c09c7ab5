#pragma once

#include <vector>

#include "native/navigation/geometry/flat_box.h"
#include "native/navigation/geometry/nav_tri.h"

namespace tarnvek {

/// A node of the quadtree over a mesh's triangles. A triangle lives at the deepest node that holds all of it.
class TriangleTree {
public:
    struct Item {
        /// A copy of the triangle's, so that a scan touches only the triangles that it cannot rule out.
        FlatBox box;
        const NavTri* tri;
    };

    TriangleTree() = default;
    TriangleTree(const NVec& min, const NVec& max) : min_(min), max_(max) {}

    /// False when the triangle does not fit this node.
    bool Insert(const NavTri& tri, int depth);

    /// The first triangle that contains `p` and that `accept` agrees to: own items first, then the children in order.
    template <typename Predicate>
    const NavTri* Find(const NVec& p, const Predicate& accept) const {
        if (!Contains(p)) return nullptr;
        for (const Item& item : items_) {
            if (item.box.Holds(p) && item.tri->Contains(p) && accept(*item.tri)) return item.tri;
        }
        for (const TriangleTree& child : children_) {
            if (const NavTri* found = child.Find(p, accept)) return found;
        }
        return nullptr;
    }

    /// The first of the children nearest to `p`; null at a leaf.
    const TriangleTree* Nearest(const NVec& p) const;

    const std::vector<Item>& items() const { return items_; }

private:
    bool Contains(const NVec& p) const {
        return p.x >= min_.x && p.x <= max_.x && p.z >= min_.z && p.z <= max_.z && p.y >= min_.y && p.y <= max_.y;
    }

    void Split();

    NVec min_, max_;
    std::vector<Item> items_;
    /// None or four.
    std::vector<TriangleTree> children_;
};

}  // namespace tarnvek
