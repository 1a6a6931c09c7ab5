#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/entity/core/bt_context.h"
#include "framework/runtime/ticker/time_scale.h"

namespace keln {

/// The per-run work data of one tree: one context slot per node, indexed by the node's hierarchy id. A slot is
/// empty until its node first asks for its context; contexts then live as long as the work data, across its trips
/// through the pool, and are only reset. Used by the one run that holds it, on the main thread.
class BtWorkData final {
public:
    explicit BtWorkData(int32_t maxCount);
    BtWorkData(const BtWorkData&) = delete;
    BtWorkData& operator=(const BtWorkData&) = delete;

    int32_t Count() const { return static_cast<int32_t>(_context.size()); }

    /// The node's context of class T, made on first use. A slot holding another class raises "node {0} {1} is not
    /// {2}".
    template <class T>
    T& GetContext(int32_t node) {
        std::unique_ptr<IBTContext>& slot = _context[Check(node)];
        if (!slot) {
            auto made = std::make_unique<T>();
            T& context = *made;
            slot = std::move(made);
            return context;
        }
        // The exact class is the common case, and cheaper to tell than a cast through the hierarchy.
        if (const auto& held = *slot; typeid(held) == typeid(T)) return static_cast<T&>(*slot);
        if (auto* context = dynamic_cast<T*>(slot.get())) return *context;
        WrongClass(node, *slot, typeid(T));
    }

    /// IDLE for a slot still empty.
    CompStatus GetStatus(int32_t node) const;
    void Reset(int32_t node);
    void Stop(int32_t node);
    /// Every context present, in slot order.
    void Reset();

private:
    size_t Check(int32_t node) const;
    [[noreturn]] static void WrongClass(int32_t node, const IBTContext& stored, const std::type_info& wanted);

    std::vector<std::unique_ptr<IBTContext>> _context;
};

/// The input of every tree update.
class IBehaviorInput {
public:
    virtual ~IBehaviorInput() = default;
    /// Seconds.
    virtual double now() const = 0;
    virtual TimeScale GetTimeScale() const = 0;
    virtual BtWorkData* workData() const = 0;
    virtual ProcessMode mode() const = 0;
};

/// The output of a tree update; output classes add their own fields.
class IBehaviorOutput {
public:
    virtual ~IBehaviorOutput() = default;
};

/// The spare work data of one tree template: a stack under a lock, for the tree's node count. Giving back the same
/// work data twice in a row is logged and pooled once; only the top is checked. Any thread.
class BtWorkDataPool {
public:
    explicit BtWorkDataPool(int32_t treeSize = 0) : _treeSize(treeSize) {}
    BtWorkDataPool(const BtWorkDataPool&) = delete;
    BtWorkDataPool& operator=(const BtWorkDataPool&) = delete;

    int32_t treeSize() const { return _treeSize; }
    /// Only before the first `Get`: the tree's size is known once it has been read.
    void setTreeSize(int32_t size) { _treeSize = size; }

    /// The top of the stack, or a new work data of the tree size.
    std::shared_ptr<BtWorkData> Get();
    /// Null is ignored. A work data of another size raises "Queue.length {0} not match the tree's cound all {1}" and
    /// is not pushed; otherwise it is reset and pushed.
    void Back(std::shared_ptr<BtWorkData> data);

    /// How many wait in the stack.
    int32_t countInactive() const;

private:
    int32_t _treeSize;
    mutable std::mutex _lock;
    std::vector<std::shared_ptr<BtWorkData>> _stack;
};

}  // namespace keln
