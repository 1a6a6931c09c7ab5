#pragma once

#include <fmt/core.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/core/error.h"

namespace keln {

/// The values of a record being written, each kept once: fields hold the index of theirs, in the order first seen.
/// The format writes the values in index order after filling it. It belongs to one writer.
template <class T>
class ValuePool {
public:
    /// The index of `item`, which is appended when it is new.
    int32_t Add(const T& item) {
        const auto [slot, added] = slots_.try_emplace(item, Count());
        if (added) list_.push_back(item);
        return slot->second;
    }

    int32_t Count() const { return static_cast<int32_t>(list_.size()); }
    /// Throws `OutOfRangeError` for an index that holds nothing.
    const T& Item(int32_t idx) const {
        if (idx < 0 || idx >= Count()) throw OutOfRangeError(fmt::format("no value {} in a pool of {}", idx, Count()));
        return list_[static_cast<size_t>(idx)];
    }
    const T& operator[](int32_t idx) const { return Item(idx); }

    /// Only marks it: what it holds stays, and it stays usable.
    void Dispose() { disposed_ = true; }
    bool disposed() const { return disposed_; }

private:
    std::unordered_map<T, int32_t> slots_;
    std::vector<T> list_;
    bool disposed_ = false;
};

}  // namespace keln
