#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/foundation/containers/unordered_set.h"
#include "framework/foundation/vocabulary.h"
#include "platform/math/bounds.h"
#include "platform/math/plane.h"

namespace keln {

class OctiveTree;

/// An object that an `OctiveTree` can hold. `octive` is the node that holds it, or null; the tree sets it.
class IBoundsVo {
public:
    virtual ~IBoundsVo() = default;

    virtual Bounds aabb() const = 0;
    virtual OctiveTree* octive() const = 0;
    virtual void setOctive(OctiveTree* node) = 0;
};

/// A test of an object, for script code; the tree itself does not use it.
template <class T>
class IOctiveDectector {
public:
    virtual ~IOctiveDectector() = default;
    virtual bool Check(const T& obj) = 0;
};

/// A loose tree of boxes, eight children to a node, or four that keep the full height when flattened. It answers which
/// objects the clipping planes of a view can see. Children are made on first use and never dropped.
///
/// A node holds its objects, and they point back to it; a node that goes sets the `octive` of each of its objects to
/// null first, so an object never points at a dead node. One thread.
class OctiveTree {
public:
    /// A root.
    OctiveTree(const Bounds& box, int32_t max, bool flat);
    explicit OctiveTree(bool flat) : _flatten(flat) {}
    ~OctiveTree();
    OctiveTree(const OctiveTree&) = delete;
    OctiveTree& operator=(const OctiveTree&) = delete;

    /// Puts the object into the deepest node that wholly contains its box, creating nodes on the way, or keeps it here.
    /// Call it from the root again after the object has moved.
    void Add(const std::shared_ptr<IBoundsVo>& obj);
    /// Only when this node holds it.
    void Remove(const std::shared_ptr<IBoundsVo>& obj);

    /// Appends every object of kind `T` whose box the planes may see. With no planes nothing happens.
    template <class T>
    void TestPlanesAABB(std::span<const Plane> planes, std::vector<std::shared_ptr<T>>& to) {
        Query(planes, [&](const std::shared_ptr<IBoundsVo>& obj) {
            if (auto wanted = std::dynamic_pointer_cast<T>(obj)) to.push_back(std::move(wanted));
        });
    }

    /// This node's own objects.
    const UnorderedSet<std::shared_ptr<IBoundsVo>>& GetObjects() const { return _objects; }
    const Bounds& box() const { return _box; }
    int32_t level() const { return _level; }
    /// Null until it is made.
    OctiveTree* child(int32_t at) const { return _children.at(static_cast<size_t>(at)).get(); }
    int32_t childCount() const { return _flatten ? 4 : 8; }

    /// "Otree {index}, L:{level}, B: {box}".
    std::string ToString() const;

    /// Box tests made by this node during queries, which only a query that starts here resets.
    int32_t countTest = 0;
    /// The most objects this node held during a query.
    int32_t maxCntObjectInBlocks = 0;

private:
    void Query(std::span<const Plane> planes, const std::function<void(const std::shared_ptr<IBoundsVo>&)>& found);
    void Test(std::span<const Plane> planes, const std::function<void(const std::shared_ptr<IBoundsVo>&)>& found);
    bool Passes(std::span<const Plane> planes, const Bounds& box);
    OctiveTree& Child(int32_t at);

    bool _flatten = false;
    Bounds _box;
    int32_t _index = 0;
    int32_t _level = 0;
    int32_t _maxlevel = 0;
    std::array<std::unique_ptr<OctiveTree>, 8> _children;
    UnorderedSet<std::shared_ptr<IBoundsVo>> _objects;
};

}  // namespace keln
