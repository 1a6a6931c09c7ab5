/*
 * Keeps the node contexts of one tree run and recycles whole sets of them through a locked stack.
 * Node ids are checked before they index a slot. Work data is reset on its way into the pool, so
 * `Get` hands it out without further preparation.
 */
#include "framework/entity/core/bt_work_data.h"

#include <fmt/format.h>

#include "framework/entity/core/class_name.h"
#include "framework/foundation/containers/object_pool.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/error.h"

namespace keln {

// A negative count becomes 0; cast straight to `size_t`, -1 would ask for an enormous vector.
BtWorkData::BtWorkData(int32_t maxCount) : _context(static_cast<size_t>(maxCount < 0 ? 0 : maxCount)) {}

// With 5 slots, nodes 0 to 4 pass, while -1 and 5 throw.
size_t BtWorkData::Check(int32_t node) const {
    if (node < 0 || node >= Count()) throw Error(fmt::format("node {0} is out of range(0- {1})", node, Count()));
    return static_cast<size_t>(node);
}

void BtWorkData::WrongClass(int32_t node, const IBTContext& stored, const std::type_info& wanted) {
    throw Error(fmt::format("node {0} {1} is not {2}", node, ClassName(typeid(stored)), ClassName(wanted)));
}

// Reading a status does not create a context, so asking about a node that never ran leaves its
// slot empty.
CompStatus BtWorkData::GetStatus(int32_t node) const {
    const auto& slot = _context[Check(node)];
    return slot ? slot->status() : CompStatus::IDLE;
}

void BtWorkData::Reset(int32_t node) {
    if (auto& slot = _context[Check(node)]) slot->Reset();
}

void BtWorkData::Stop(int32_t node) {
    if (auto& slot = _context[Check(node)]) slot->Stop();
}

void BtWorkData::Reset() {
    for (auto& slot : _context) {
        if (slot) slot->Reset();
    }
}

std::shared_ptr<BtWorkData> BtWorkDataPool::Get() {
    {
        const std::lock_guard lock(_lock);
        if (!_stack.empty()) {
            std::shared_ptr<BtWorkData> data = std::move(_stack.back());
            _stack.pop_back();
            return data;
        }
    }
    // Made after the lock is released, so other threads do not wait for the allocation.
    return std::make_shared<BtWorkData>(_treeSize);
}

void BtWorkDataPool::Back(std::shared_ptr<BtWorkData> data) {
    if (!data) return;
    // Slots are indexed by node id, so data of another size would not fit the tree of the next
    // run.
    if (data->Count() != _treeSize) {
        throw Error(fmt::format("Queue.length {0} not match the tree's cound all {1}", data->Count(), _treeSize));
    }
    {
        const std::lock_guard lock(_lock);
        if (!_stack.empty() && _stack.back() == data) {
            GlobalLogger::Error("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
    }
    // Cleaning may call into scripts, which may run other trees: not under the lock.
    data->Reset();
    // The lock is taken anew and the push comes last, so a concurrent `Get` does not receive this
    // data half cleaned.
    const std::lock_guard lock(_lock);
    _stack.push_back(std::move(data));
}

int32_t BtWorkDataPool::countInactive() const {
    const std::lock_guard lock(_lock);
    return static_cast<int32_t>(_stack.size());
}

}  // namespace keln
