/*
 * Implements the lifetime, parent links and child storage of tree nodes. SetChildren links both
 * directions, and root climbs the parent links. Release runs a node's cleanup once, whether called
 * directly or by the deleter.
 */
#include "framework/assets/trees/tree_core.h"

#include "platform/core/stack_trace.h"
#include "platform/reflect/type.h"

namespace keln {

std::shared_ptr<TreeCore> TreeCore::root() {
    std::shared_ptr<TreeCore> top = weak_from_this().lock();
    // The readers bound the depth of a tree, and a parent link never owns, so this ends.
    for (std::shared_ptr<TreeCore> above = parent(); above; above = above->parent()) top = above;
    return top;
}

void TreeCore::Release() {
    // The flag is set after DoDispose, even when that threw a standard exception, so a failed
    // cleanup is not retried.
    if (_disposed) return;
    try {
        DoDispose();
    } catch (const std::exception& e) {
        GlobalLogger::Error(e);
    }
    _disposed = true;
}

std::string TreeCore::ToString() const {
    const Type* type = Type::Find(typeid(*this));
    return type ? type->fullName() : CppName(typeid(*this));
}

void TreeCore::Finaliser::operator()(TreeCore* node) const {
    // Must come before the delete, while the virtual call still reaches the derived class.
    node->Release();
    delete node;
}

void TreeArray::SetChildren(std::span<const std::shared_ptr<TreeCore>> children) {
    if (children.empty()) return;
    _children.assign(children.begin(), children.end());
    _numChildren = static_cast<int32_t>(_children.size());
    const std::shared_ptr<TreeCore> self = weak_from_this().lock();
    for (const std::shared_ptr<TreeCore>& child : _children) {
        // A null entry keeps its slot and counts in _numChildren.
        if (child) child->setParent(self);
    }
}

std::shared_ptr<TreeCore> TreeArray::DoAddChild(std::shared_ptr<TreeCore>) {
    throw InvalidOperationError("TreeArray::AddChild");
}

std::shared_ptr<TreeCore> TreeArray::DoGetChildAt(int32_t index) const {
    if (index < 0 || index >= _numChildren) throw OutOfRangeError("Invalid child index");
    return _children[static_cast<size_t>(index)];
}

}  // namespace keln
