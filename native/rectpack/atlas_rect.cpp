/*
 * Cuts free space around a placed rectangle and drops the pieces that others make redundant.
 */
#include "native/rectpack/atlas_rect.h"

namespace tarnvek {

// `taken` must overlap `space`, or pieces can reach outside it. The pieces overlap each other:
// taking 4 by 3 from the origin corner of a 10 by 10 space leaves {4, 0, 6, 10} and {0, 3, 10, 7}.
void AppendMaximalPieces(const AtlasRect& space, const AtlasRect& taken, std::vector<AtlasRect>& pieces) {
    if (taken.XMax() < space.XMax()) pieces.push_back({taken.XMax(), space.y, space.XMax() - taken.XMax(), space.h});
    if (taken.x > space.x) pieces.push_back({space.x, space.y, taken.x - space.x, space.h});
    if (taken.YMax() < space.YMax()) pieces.push_back({space.x, taken.YMax(), space.w, space.YMax() - taken.YMax()});
    if (taken.y > space.y) pieces.push_back({space.x, space.y, space.w, taken.y - space.y});
}

void PruneContained(std::vector<AtlasRect>& pieces) {
    // Running backwards, the element swapped into the gap has already been checked.
    for (size_t index = pieces.size(); index-- > 0;) {
        const AtlasRect& piece = pieces[index];
        const auto holdsPiece = [&](const AtlasRect& other) { return &other != &piece && other.Contains(piece); };
        if (std::any_of(pieces.begin(), pieces.end(), holdsPiece)) RemoveBySwap(pieces, index);
    }
}

}  // namespace tarnvek
