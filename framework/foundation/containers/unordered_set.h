#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_set>

#include "framework/foundation/containers/key_hash.h"
#include "platform/core/error.h"

namespace keln {

/// A set that refuses null, in no defined order. One thread at a time.
template <class T>
class UnorderedSet {
public:
    /// Adding what is there already does nothing. Null throws `ArgumentError`, here and in `Remove` and `Contains`.
    void Add(const T& item) { items_.insert(Checked(item)); }
    bool Remove(const T& item) { return items_.erase(Checked(item)) > 0; }
    bool Contains(const T& item) const { return items_.contains(Checked(item)); }
    void Clear() { items_.clear(); }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    bool IsReadOnly() const { return false; }

    /// Throws `OutOfRangeError` when `array` has no room from `arrayIndex` on.
    void CopyTo(std::span<T> array, int32_t arrayIndex) const {
        if (arrayIndex < 0 || array.size() < static_cast<size_t>(arrayIndex) + items_.size()) {
            throw OutOfRangeError("Destination array was not long enough. (Parameter 'arrayIndex')");
        }
        std::copy(items_.begin(), items_.end(), array.begin() + arrayIndex);
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    static const T& Checked(const T& item) {
        if (IsNullKey(item)) throw ArgumentError("item is nill");
        return item;
    }

    std::unordered_set<T, KeyHash<T>> items_;
};

}  // namespace keln
