#include "platform/core/object_table.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/error.h"
#include "platform/core/log.h"

namespace platform {

constinit detail::ObjectSlot* detail::objectPages[detail::kMaxObjectPages] = {};

void detail::ThrowMissingObject(const std::type_info& type, bool destroyed) {
    throw MissingObjectError(destroyed ? fmt::format("The {} has been destroyed but is still in use", CppName(type))
                                       : fmt::format("A null reference to a {} was used", CppName(type)));
}

ObjectTable& ObjectTable::Get() {
    // Never freed: other threads may test references while the process ends.
    static auto& table = *new ObjectTable;
    return table;
}

void ObjectTable::Add(Object& object) {
    object.handle_.index = TakeSlot();
    detail::ObjectSlot& slot = object.handle_.slot();
    slot.object = &object;
    object.handle_.generation = slot.generation.load(std::memory_order_relaxed);
    object.instanceId_ = ++lastInstanceId_;
}

void ObjectTable::Remove(Object& object) {
    if (object.stage_ != Object::Stage::Destroyed) ReleaseSlot(object);
}

bool ObjectTable::Dismantle(Object& object) {
    if (object.stage_ != Object::Stage::Alive) return false;
    object.stage_ = Object::Stage::Dismantling;
    Log::Guard(&object, [&] { object.Dismantle(); });
    return true;
}

void ObjectTable::Retire(Object& object) {
    if (object.stage_ == Object::Stage::Destroyed) return;
    onRetire.InvokeGuarded(object);
    ReleaseSlot(object);
    destroyed_.push_back(&object);
}

void ObjectTable::SwapIdentities(Object& first, Object& second) {
    std::swap(first.handle_.slot().object, second.handle_.slot().object);
    std::swap(first.handle_, second.handle_);
    std::swap(first.instanceId_, second.instanceId_);
}

void ObjectTable::DestroyDoomed() {
    for (size_t index = 0; index < doomed_.size(); ++index) DestroyImmediate(doomed_[index]);
    doomed_.clear();
}

void ObjectTable::Reclaim() {
    // What a destructor destroys in turn waits for the next frame: the frame loop may still have it listed.
    const size_t count = destroyed_.size();
    for (size_t index = 0; index < count; ++index) delete std::exchange(destroyed_[index], nullptr);
    destroyed_.erase(destroyed_.begin(), destroyed_.begin() + static_cast<ptrdiff_t>(count));
}

std::vector<Object*> ObjectTable::LiveObjects(bool (*wanted)(Object*)) const {
    std::vector<Object*> found;
    for (uint32_t index = 0; index < slotCount_; ++index) {
        Object* object = detail::ObjectHandle{index}.slot().object;
        if (object && wanted(object)) found.push_back(object);
    }
    std::ranges::sort(found, {}, &Object::instanceId);
    return found;
}

uint32_t ObjectTable::TakeSlot() {
    if (!freeSlots_.empty()) {
        const uint32_t index = freeSlots_.back();
        freeSlots_.pop_back();
        return index;
    }
    if (slotCount_ % detail::kSlotsPerPage == 0) {
        const uint32_t page = slotCount_ / detail::kSlotsPerPage;
        if (page == detail::kMaxObjectPages) throw InvalidOperationError("Too many engine objects are alive");
        detail::objectPages[page] = new detail::ObjectSlot[detail::kSlotsPerPage]{};
    }
    detail::ObjectHandle{slotCount_}.slot().generation.store(1, std::memory_order_relaxed);
    return slotCount_++;
}

void ObjectTable::ReleaseSlot(Object& object) {
    object.stage_ = Object::Stage::Destroyed;
    detail::ObjectSlot& slot = object.handle_.slot();
    slot.object = nullptr;
    slot.generation.store(std::max(object.handle_.generation + 1, 1u), std::memory_order_relaxed);
    freeSlots_.push_back(object.handle_.index);
}

}  // namespace platform
