#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace tarnvek {

/// Objects that the host names by number. Handles count up from 1 and are never given out twice, so a stale one finds
/// nothing. Any thread: the lock covers the table alone, and whoever holds an object keeps it alive past its removal.
template <typename T>
class HandleTable {
public:
    intptr_t Add(std::shared_ptr<T> object) {
        const std::lock_guard lock(mutex_);
        objects_.emplace(++lastHandle_, std::move(object));
        return lastHandle_;
    }

    /// Null for a handle that names nothing.
    std::shared_ptr<T> Find(intptr_t handle) const {
        const std::lock_guard lock(mutex_);
        const auto found = objects_.find(handle);
        return found != objects_.end() ? found->second : nullptr;
    }

    /// Removes the object when `accept(object)` agrees, in one hold of the lock. Whether it did.
    template <typename Accept>
    bool Remove(intptr_t handle, const Accept& accept) {
        std::shared_ptr<T> removed;  // Outlives the lock: a large object takes a while to free.
        const std::lock_guard lock(mutex_);
        const auto found = objects_.find(handle);
        if (found == objects_.end() || !accept(*found->second)) return false;
        removed = std::move(found->second);
        objects_.erase(found);
        return true;
    }

    bool Remove(intptr_t handle) {
        return Remove(handle, [](const T&) { return true; });
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<intptr_t, std::shared_ptr<T>> objects_;
    intptr_t lastHandle_ = 0;
};

}  // namespace tarnvek
