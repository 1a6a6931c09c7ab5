#pragma once

#include "framework/foundation/containers/key_hash.h"

namespace keln {

/// A comparer that puts null after every item and leaves the order of two items to `CompareUnit`. `T` is a pointer
/// or another handle that can be null.
template <class T>
class ArrayObjectComparer {
public:
    virtual ~ArrayObjectComparer() = default;

    int Compare(const T& x, const T& y) const {
        const bool xNull = IsNullKey(x);
        const bool yNull = IsNullKey(y);
        if (!xNull && !yNull) return CompareUnit(x, y);
        if (!xNull) return -1;
        return yNull ? 0 : 1;
    }

    /// For two items that are not null.
    virtual int CompareUnit(const T& x, const T& y) const = 0;
};

}  // namespace keln
