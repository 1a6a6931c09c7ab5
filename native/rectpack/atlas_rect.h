#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "native/tarnvek.h"

namespace tarnvek {

/// The nearest int32.
inline int32_t NarrowToPixels(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

/// A rectangle of an atlas. The fields are wide so that sums of the callers' int32 values cannot overflow.
struct AtlasRect {
    int64_t x = 0;
    int64_t y = 0;
    int64_t w = 0;
    int64_t h = 0;

    int64_t XMax() const { return x + w; }
    int64_t YMax() const { return y + h; }

    /// Touching edges do not overlap.
    bool Overlaps(const AtlasRect& other) const {
        return x < other.XMax() && other.x < XMax() && y < other.YMax() && other.y < YMax();
    }
    bool Contains(const AtlasRect& other) const {
        return x <= other.x && y <= other.y && other.XMax() <= XMax() && other.YMax() <= YMax();
    }
    bool operator==(const AtlasRect&) const = default;

    /// With every field within int32. Only such rectangles are kept, so that nonsense cannot add up over many calls.
    AtlasRect Narrowed() const { return {NarrowToPixels(x), NarrowToPixels(y), NarrowToPixels(w), NarrowToPixels(h)}; }
};

/// Appends the largest rectangles of `space` that lie right of, left of, below and above `taken`, in that order.
void AppendMaximalPieces(const AtlasRect& space, const AtlasRect& taken, std::vector<AtlasRect>& pieces);

/// Removes each piece that another contains. Of equal pieces one stays.
void PruneContained(std::vector<AtlasRect>& pieces);

/// The last element takes the place of the removed one. Positions depend on the order this leaves.
inline void RemoveBySwap(std::vector<AtlasRect>& rects, size_t index) {
    rects[index] = rects.back();
    rects.pop_back();
}

}  // namespace tarnvek
