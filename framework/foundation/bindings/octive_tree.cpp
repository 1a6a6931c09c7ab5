/*
 * Sorts objects into nested boxes and walks those boxes to find what a set of planes may see.
 * `Add` descends through `Child`, which builds a missing node, and settles where no child contains
 * the whole box. `Query` resets the counters and starts `Test`, which recurses. An object's back
 * pointer and its node's set must change together, since `Add` and `Remove` trust the pointer to
 * tell who holds it.
 */
#include "framework/foundation/bindings/octive_tree.h"

#include <fmt/core.h>

#include "framework/foundation/math/rect_math.h"
#include "platform/core/error.h"

namespace keln {

OctiveTree::OctiveTree(const Bounds& box, int32_t max, bool flat) : _flatten(flat), _box(box), _maxlevel(max) {}

OctiveTree::~OctiveTree() {
    for (const std::shared_ptr<IBoundsVo>& obj : _objects) {
        if (obj->octive() == this) obj->setOctive(nullptr);
    }
}

OctiveTree& OctiveTree::Child(int32_t at) {
    std::unique_ptr<OctiveTree>& slot = _children[static_cast<size_t>(at)];
    if (!slot) {
        // Bit 0 of the index picks the x half, bit 1 the z half, and 4 or more the upper y half.
        // In a box from 0 to 8 on each axis, child 6 spans (0, 4, 4) to (4, 8, 8).
        const int32_t a2 = at < 4 ? at : at - 4;
        const Vector3 size = _box.size();
        const Vector3 half = size / 2;
        const Vector3 childSize(half.x, _flatten ? size.y : half.y, half.z);
        const Vector3 min =
            _box.min() + Vector3(half.x * static_cast<float>(a2 & 1), half.y * static_cast<float>(at >= 4 ? 1 : 0),
                                 half.z * static_cast<float>((a2 >> 1) & 1));
        slot = std::make_unique<OctiveTree>(_flatten);
        slot->_box = Bounds::FromMinMax(min, min + childSize);
        slot->_index = at;
        slot->_level = _level + 1;
        slot->_maxlevel = _maxlevel;
    }
    return *slot;
}

void OctiveTree::Add(const std::shared_ptr<IBoundsVo>& obj) {
    if (!obj) throw ArgumentError("An octive tree holds no null object");
    if (_level < _maxlevel) {
        const Bounds box = obj->aabb();
        for (int32_t at = 0; at < childCount(); ++at) {
            OctiveTree& child = Child(at);
            if (&child == this) throw InvalidOperationError("the obj from pool == this");
            if (BoundsMath::Contains(child._box, box)) {
                child.Add(obj);
                return;
            }
        }
    }
    if (obj->octive() == this) return;
    // The old node must let go before the pointer changes: its `Remove` does nothing unless
    // `octive` still names it, and the object would stay in both sets.
    if (OctiveTree* old = obj->octive()) old->Remove(obj);
    _objects.Add(obj);
    obj->setOctive(this);
}

void OctiveTree::Remove(const std::shared_ptr<IBoundsVo>& obj) {
    if (!obj || obj->octive() != this) return;
    obj->setOctive(nullptr);
    _objects.Remove(obj);
}

void OctiveTree::Query(std::span<const Plane> planes,
                       const std::function<void(const std::shared_ptr<IBoundsVo>&)>& found) {
    if (planes.empty()) return;
    countTest = 0;
    maxCntObjectInBlocks = 0;
    Test(planes, found);
}

void OctiveTree::Test(std::span<const Plane> planes,
                      const std::function<void(const std::shared_ptr<IBoundsVo>&)>& found) {
    // A rejected box ends the walk for this node's objects and its whole subtree. It costs one
    // counted test; a node that passes with three objects counts four.
    if (!Passes(planes, _box)) return;
    maxCntObjectInBlocks = std::max(maxCntObjectInBlocks, _objects.Count());
    for (const std::shared_ptr<IBoundsVo>& obj : _objects) {
        if (Passes(planes, obj->aabb())) found(obj);
    }
    for (const std::unique_ptr<OctiveTree>& child : _children) {
        if (child) child->Test(planes, found);
    }
}

bool OctiveTree::Passes(std::span<const Plane> planes, const Bounds& box) {
    ++countTest;
    return ReachesInside(planes, box);
}

std::string OctiveTree::ToString() const {
    return fmt::format("Otree {0}, L:{1}, B: {2}", _index, _level, keln::ToString(_box));
}

}  // namespace keln
