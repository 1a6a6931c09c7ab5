#pragma once

#include <cstdint>
#include <vector>

#include "native/rectpack/atlas_rect.h"
#include "native/tarnvek.h"

namespace tarnvek {

/// Places each item at the first position, row by row, where all its cells are free. Lives for one packing call.
///
/// It keeps the maximal free rectangles rather than the cells, so its cost follows the number of items and not the
/// area. Every free position lies in one of them, whose top-left corner is free too and comes no later.
class GridPack {
public:
    GridPack(int32_t width, int32_t height);

    /// False, with the item untouched, when it fits nowhere.
    bool TryPush(TextureArea& item);

private:
    const AtlasRect* FirstFit(int32_t width, int32_t height) const;
    void Occupy(const AtlasRect& taken);

    int32_t width_;
    int32_t height_;
    std::vector<AtlasRect> free_;
    std::vector<AtlasRect> pieces_;  ///< Scratch of `Occupy`.
};

}  // namespace tarnvek
