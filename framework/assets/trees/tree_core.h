#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "fmt/format.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/vocabulary.h"
#include "platform/core/error.h"

// The node bases of trees read from tree assets: behaviour trees and the other node trees of the authoring tools. A
// tree owns its nodes through the children arrays; a child's link to its parent does not own. Main thread only.

namespace keln {

/// The base of every tree node. Make nodes with `TreeCore::New`: a node made so that is dropped without `Dispose`
/// still gets its `DoDispose`, which a destructor could no longer call.
class TreeCore : public std::enable_shared_from_this<TreeCore> {
public:
    /// Of the tree file format.
    static constexpr uint32_t MAGIC_CODE = 0xAB3FF3BA;
    static constexpr int32_t ENCODE_VERSION = 1;

    template <class T, class... Arguments>
    static std::shared_ptr<T> New(Arguments&&... arguments) {
        return std::shared_ptr<T>(new T(std::forward<Arguments>(arguments)...), Finaliser{});
    }

    TreeCore(const TreeCore&) = delete;
    TreeCore& operator=(const TreeCore&) = delete;
    virtual ~TreeCore() = default;

    /// Null for a root, and once the parent is gone.
    std::shared_ptr<TreeCore> parent() const { return parent_.lock(); }
    void setParent(const std::shared_ptr<TreeCore>& parent) { parent_ = parent; }
    /// The topmost node above this one, or this one itself.
    std::shared_ptr<TreeCore> root();

    /// `Release`. A second call does nothing.
    virtual void Dispose() { Release(); }
    /// Calls `DoDispose` once; what it throws is logged and goes no further.
    void Release();
    bool disposed() const { return _disposed; }

    virtual int32_t numChildren() const = 0;
    virtual bool IsLeaf() const = 0;
    /// Trees are built only through this, once, by their reader.
    virtual void SetChildren(std::span<const std::shared_ptr<TreeCore>> children) = 0;
    std::shared_ptr<TreeCore> AddChild(std::shared_ptr<TreeCore> child) { return DoAddChild(std::move(child)); }
    std::shared_ptr<TreeCore> GetChildAt(int32_t index) const { return DoGetChildAt(index); }

    /// The registered name of the node's class, else its C++ name.
    virtual std::string ToString() const;

    /// The node's number in its tree, in pre-order from 1 below the root; the root keeps 0. Run-time code keeps its
    /// state per node under it.
    int32_t hierarchyId = 0;
    /// Left to the code that uses the tree.
    int32_t treeSourceId = 0;
    /// The tree's name, on the roots that the older package reader makes.
    std::string treeSourceKey;

protected:
    TreeCore() = default;

    /// Frees what the node holds. Runs at most once, and also for a node that was never disposed.
    virtual void DoDispose() {}
    virtual std::shared_ptr<TreeCore> DoAddChild(std::shared_ptr<TreeCore> child) = 0;
    virtual std::shared_ptr<TreeCore> DoGetChildAt(int32_t index) const = 0;

private:
    struct Finaliser {
        void operator()(TreeCore* node) const;
    };

    std::weak_ptr<TreeCore> parent_;
    bool _disposed = false;
};

/// A node with a fixed array of children, set once.
class TreeArray : public TreeCore {
public:
    int32_t numChildren() const override { return _numChildren; }
    bool IsLeaf() const override { return false; }
    /// An empty list changes nothing. Otherwise the list becomes the children, and each gets this node as its
    /// parent; earlier children are not detached.
    void SetChildren(std::span<const std::shared_ptr<TreeCore>> children) override;

protected:
    /// Always throws `InvalidOperationError` "TreeArray::AddChild".
    std::shared_ptr<TreeCore> DoAddChild(std::shared_ptr<TreeCore> child) override;
    /// Throws `OutOfRangeError` "Invalid child index" outside 0 to `numChildren` - 1.
    std::shared_ptr<TreeCore> DoGetChildAt(int32_t index) const override;

    std::vector<std::shared_ptr<TreeCore>> _children;
    int32_t _numChildren = 0;
};

/// A tree array whose nodes belong to one family `T`, itself a `GenericTreeArray<T>`. Its typed `parent`, `root`,
/// `AddChild` and `GetChildAt` stand beside the untyped ones: called through a `TreeCore`, those answer. A node
/// outside the family views as null.
template <class T>
class GenericTreeArray : public TreeArray {
public:
    std::shared_ptr<T> parent() const { return std::dynamic_pointer_cast<T>(TreeCore::parent()); }
    std::shared_ptr<T> root() { return std::dynamic_pointer_cast<T>(TreeCore::root()); }
    std::shared_ptr<T> AddChild(std::shared_ptr<TreeCore> child) {
        return std::dynamic_pointer_cast<T>(TreeCore::AddChild(std::move(child)));
    }
    std::shared_ptr<T> GetChildAt(int32_t index) const {
        return std::dynamic_pointer_cast<T>(TreeCore::GetChildAt(index));
    }

    /// Calls `act(T&)` on this node, then, with `toChild`, walks each child of the family in order the same way. A
    /// child whose walk throws is logged, and the exception goes on.
    template <class Act>
    void Foreach(Act&& act, bool toChild) {
        act(self());
        if (!toChild) return;
        for (int32_t i = 0; i < numChildren(); ++i) {
            try {
                if (const std::shared_ptr<T> child = GetChildAt(i)) child->Foreach(act, true);
            } catch (const std::exception& e) {
                GlobalLogger::Error(fmt::format("fuck {0}, {1}) \n {2}", ToString(), i, e.what()));
                throw;
            }
        }
    }
    /// The same walk, passing `arg` to every call, with nothing logged.
    template <class Act, class Arg>
    void Foreach(Act&& act, Arg& arg, bool toChild) {
        act(self(), arg);
        if (!toChild) return;
        for (int32_t i = 0; i < numChildren(); ++i) {
            if (const std::shared_ptr<T> child = GetChildAt(i)) child->Foreach(act, arg, true);
        }
    }

private:
    T& self() {
        T* typed = dynamic_cast<T*>(this);
        if (!typed) throw ConversionError(ToString() + " is not a node of its own family");
        return *typed;
    }
};

/// A family whose nodes can be switched off. What a disabled node means is for the code that runs the tree.
template <class T>
class RuntimeTreeArray : public GenericTreeArray<T> {
public:
    bool enabled = true;
};

/// What a reader gets for a node code that nobody registered. Readers drop it and all below it.
class TreeIgnore final : public TreeArray {};

}  // namespace keln
