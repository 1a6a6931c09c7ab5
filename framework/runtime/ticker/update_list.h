#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/foundation/containers/list_pool.h"
#include "framework/foundation/vocabulary.h"
#include "platform/core/delegate.h"
#include "platform/core/error.h"
#include "platform/core/scope_exit.h"

namespace keln {

/// An ordered list of tickable elements that one pass at a time walks with an argument (as a rule the frame time in
/// seconds). The list may change while a pass walks it: an element added then waits for the next pass, and one removed
/// leaves a hole (null) that is purged once the pass has ended. Outside a pass there are no holes, no element is held
/// twice and null is never an element.
///
/// The list co-owns its elements. Main thread only, except the indexer, which any thread may use to read one slot.
template <class T, class A>
class UpdateList {
public:
    using Item = std::shared_ptr<T>;
    /// Tells two elements apart for `Contains` and `Find`; empty means the same object.
    using Equalitor = Delegate<bool(const Item&, const Item&)>;
    using Visitor = Delegate<void(const Item&)>;

    explicit UpdateList(std::string listName = {}, Equalitor comparer = {})
        : name(std::move(listName)), equalitor(std::move(comparer)), _queue(ListPool<Item>::Get()) {}
    UpdateList(const UpdateList&) = delete;
    UpdateList& operator=(const UpdateList&) = delete;
    virtual ~UpdateList() { ReleaseSlots(); }

    /// Slots, holes included while a pass runs.
    int32_t size() const { return _queue ? static_cast<int32_t>(_queue->size()) : 0; }

    bool disposed() const { return _disposed; }
    void setDisposed(bool value) { _disposed = value; }
    bool clearing() const { return _clearing; }
    void setClearing(bool value) { _clearing = value; }

    /// The slot at `index`, or null outside the list. Any thread.
    Item operator[](int32_t index) const {
        const std::lock_guard lock(_lock);
        if (!_queue || index < 0 || index >= size()) return nullptr;
        return (*_queue)[static_cast<size_t>(index)];
    }

    /// False for null and for an element that is already there.
    bool Add(Item t) {
        if (!t || !_queue || IndexOf(t) >= 0) return false;
        const std::lock_guard lock(_lock);
        _queue->push_back(std::move(t));
        return true;
    }

    /// False for null and for an element that is not there.
    bool Remove(const Item& t) {
        if (!t) return false;
        const int32_t index = IndexOf(t);
        return index >= 0 && Remove(index) != nullptr;
    }

    /// The element at `index`; nothing and null for −1. During a pass its slot becomes a hole. Any other index outside
    /// the list is an `ArgumentOutOfRangeError`.
    Item Remove(int32_t index) {
        if (index == -1) return nullptr;
        if (index < 0 || index >= size()) {
            throw ArgumentOutOfRangeError(
                "index",
                "Index was out of range. Must be non-negative and less than the size of the collection. "
                "(Parameter 'index')");
        }
        const std::lock_guard lock(_lock);
        auto slot = _queue->begin() + index;
        Item removed = std::move(*slot);
        if (_updating) {
            *slot = nullptr;
            _needpurge = _needpurge || removed != nullptr;
        } else {
            _queue->erase(slot);
        }
        return removed;
    }

    /// One pass. The holes it leaves are purged when it ends, also when it throws; the exception reaches the caller.
    /// A pass inside a pass of the same list leaves the purge to the outer one.
    void Execute(A arg) {
        if (!_queue) return;
        const std::shared_ptr<std::vector<Item>> walked = _queue;
        const bool outer = std::exchange(_updating, true);
        const uint32_t outerGeneration = std::exchange(_passGeneration, _generation);
        const ScopeExit end([&] {
            _passGeneration = outerGeneration;
            _updating = outer && _generation == outerGeneration;
            Purge();
        });
        OnExecute(*walked, std::move(arg));
    }

    /// For null: whether the list holds a hole.
    bool Contains(const Item& item) const {
        if (!_queue) return false;
        for (const Item& slot : *_queue) {
            if (item ? slot && Same(slot, item) : !slot) return true;
        }
        return false;
    }

    /// The first element equal to `item`, or null.
    Item Find(const Item& item) const {
        if (!item || !_queue) return nullptr;
        for (const Item& slot : *_queue) {
            if (slot && Same(slot, item)) return slot;
        }
        return nullptr;
    }

    /// Removes every slot. A pass that is running ends at its next element.
    virtual void Clear() {
        _clearing = true;
        ++_generation;
        if (_queue) {
            const std::lock_guard lock(_lock);
            _queue->clear();
        }
        _updating = false;
        _needpurge = false;
        _clearing = false;
    }

    /// Once: hands the slots back to the pool. A pass that is running ends at its next element, and no purge follows.
    virtual void Dispose() { ReleaseSlots(); }

    /// The slots as they stand, holes included. Any change to the list ends the view.
    std::span<const Item> slots() const { return _queue ? std::span<const Item>(*_queue) : std::span<const Item>(); }
    auto begin() const { return slots().begin(); }
    auto end() const { return slots().end(); }

    /// Calls `action` on each slot of a copy taken now, holes included.
    void Foreach(const Visitor& action) const {
        const std::vector<Item> copy(begin(), end());
        for (const Item& slot : copy) action(slot);
    }

    std::string name;
    Equalitor equalitor;

protected:
    /// The pass itself, over the slots.
    virtual void OnExecute(std::vector<Item>& queue, A arg) = 0;

    /// The walk that every list of ours makes: the slots there were at the start, in order, until `pause` is set or
    /// the list is cleared or disposed, skipping holes. Each element is held while it takes its step.
    template <class Step>
    void Walk(std::vector<Item>& queue, const bool& pause, Step&& step) {
        const size_t count = queue.size();
        for (size_t index = 0; index < count && !pause; ++index) {
            if (passEnded() || index >= queue.size()) return;
            const Item item = queue[index];
            if (item) step(*item);
        }
    }

    /// The list was cleared or disposed since the running pass began.
    bool passEnded() const { return _disposed || _generation != _passGeneration; }

    /// The slot that holds `t`, or −1. `Add` and `Remove` ask it; a list whose elements know roughly where they sit
    /// answers without the walk. Elements only ever move towards the front.
    virtual int32_t IndexOf(const Item& t) const {
        if (!_queue) return -1;
        for (size_t index = 0; index < _queue->size(); ++index) {
            if ((*_queue)[index] == t) return static_cast<int32_t>(index);
        }
        return -1;
    }

private:
    bool Same(const Item& a, const Item& b) const { return equalitor ? equalitor(a, b) : a == b; }

    void Purge() {
        if (_disposed || _updating || !_needpurge || !_queue) return;
        _needpurge = false;
        const std::lock_guard lock(_lock);
        std::erase(*_queue, nullptr);
    }

    void ReleaseSlots() {
        if (std::exchange(_disposed, true) && !_queue) return;
        ++_generation;
        std::shared_ptr<std::vector<Item>> slots;
        {
            const std::lock_guard lock(_lock);
            slots = std::exchange(_queue, nullptr);
        }
        ListPool<Item>::Release(slots);
    }

    std::shared_ptr<std::vector<Item>> _queue;
    // Guards the slots against the indexer of another thread; the main thread reads them without it.
    mutable std::mutex _lock;
    bool _disposed = false;
    bool _clearing = false;
    bool _needpurge = false;
    bool _updating = false;
    // Counts clears and disposals, so that a pass sees one even after the flags have been reset.
    uint32_t _generation = 0;
    uint32_t _passGeneration = 0;
};

}  // namespace keln
