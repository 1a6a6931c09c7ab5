/*
 * Places each pushed item by a search and a cut. The search picks the large enough free rectangle
 * with the least y, then the least x, and the item takes its top-left corner. The cut replaces
 * each rectangle that the item overlaps with what is left around it, so the next search sees only
 * free space.
 */
#include "native/rectpack/grid_pack.h"

#include <algorithm>
#include <tuple>

namespace tarnvek {

GridPack::GridPack(int32_t width, int32_t height) : width_(width), height_(height), free_{{0, 0, width, height}} {}

bool GridPack::TryPush(TextureArea& item) {
    if (width_ <= 0 || height_ <= 0 || item.height > height_) return false;

    AtlasRect place{0, 0, item.width, item.height};
    // An item without area skips the search, lands at (0, 0) and uses up no space.
    if (item.width > 0 && item.height > 0) {
        const AtlasRect* space = FirstFit(item.width, item.height);
        if (space == nullptr) return false;
        place.x = space->x;
        place.y = space->y;
        Occupy(place);
    }
    item.x = static_cast<int32_t>(place.x);
    item.y = static_cast<int32_t>(place.y);
    item.status = TextureArea::Done;
    return true;
}

const AtlasRect* GridPack::FirstFit(int32_t width, int32_t height) const {
    const AtlasRect* first = nullptr;
    for (const AtlasRect& space : free_) {
        if (space.w < width || space.h < height) continue;
        if (first == nullptr || std::tie(space.y, space.x) < std::tie(first->y, first->x)) first = &space;
    }
    return first;
}

void GridPack::Occupy(const AtlasRect& taken) {
    pieces_.clear();
    // Walking down means that a last element swapped into the gap has already been looked at.
    for (size_t index = free_.size(); index-- > 0;) {
        if (!free_[index].Overlaps(taken)) continue;
        AppendMaximalPieces(free_[index], taken, pieces_);
        RemoveBySwap(free_, index);
    }
    PruneContained(pieces_);
    // A piece inside an untouched free rectangle offers no new position.
    std::erase_if(pieces_, [&](const AtlasRect& piece) {
        return std::any_of(free_.begin(), free_.end(), [&](const AtlasRect& space) { return space.Contains(piece); });
    });
    free_.insert(free_.end(), pieces_.begin(), pieces_.end());
}

}  // namespace tarnvek
