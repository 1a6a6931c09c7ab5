#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace tarnvek {

/// A set of small ids that is emptied in constant time: an id is in it when its mark equals the current stamp.
/// Kept between calls, it allocates only when a larger range of ids comes along.
class IdSet {
public:
    /// Empties the set and makes room for the ids 0 to `idCount` - 1.
    void Reset(size_t idCount) {
        if (marks_.size() < idCount) marks_.resize(idCount);
        if (++stamp_ == std::numeric_limits<int32_t>::max()) {
            std::ranges::fill(marks_, 0);
            stamp_ = 1;
        }
    }

    /// Becomes those of a caller's `count` ids (null for none) that lie in range.
    void Assign(size_t idCount, const int32_t* ids, int32_t count) {
        Reset(idCount);
        for (int32_t i = 0; ids && i < count; ++i) {
            if (ids[i] >= 0 && static_cast<size_t>(ids[i]) < idCount) Insert(ids[i]);
        }
    }

    bool Contains(int32_t id) const { return marks_[id] == stamp_; }

    /// False when the id was there already.
    bool Insert(int32_t id) {
        const bool isNew = !Contains(id);
        marks_[id] = stamp_;
        return isNew;
    }

private:
    std::vector<int32_t> marks_;
    int32_t stamp_ = 0;
};

}  // namespace tarnvek
