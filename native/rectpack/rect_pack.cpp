/*
 * Fills an atlas from a list of free rectangles and gives space back when a block is removed.
 * Placing an item finds a rectangle, cuts the item and its padding out of all the rectangles they
 * overlap, and records the item as used. Removing drops that record and joins the block with free
 * neighbours. The input-order method bypasses this state and packs on a grid of its own.
 */
#include "native/rectpack/rect_pack.h"

#include <algorithm>
#include <optional>

#include "native/files/service_log.h"
#include "native/rectpack/grid_pack.h"

namespace tarnvek {
namespace {

constexpr int kMaxMerges = 1002;

// Expects the taken part at the corner of the space. With 4x3 taken from a 10x10 space, `xFirst`
// leaves 6x10 on the right and 4x7 below; otherwise 6x3 on the right and 10x7 below.
void AppendGuillotinePieces(const AtlasRect& space, const AtlasRect& taken, bool xFirst,
                            std::vector<AtlasRect>& pieces) {
    const int64_t roomRight = space.XMax() - taken.XMax();
    const int64_t roomBelow = space.YMax() - taken.YMax();
    if (roomRight > 0) pieces.push_back({taken.XMax(), taken.y, roomRight, xFirst ? space.h : taken.h});
    if (roomBelow > 0) pieces.push_back({space.x, taken.YMax(), xFirst ? taken.w : space.w, roomBelow});
}

/// The union of two rectangles that share a whole side.
std::optional<AtlasRect> Joined(const AtlasRect& block, const AtlasRect& space) {
    const bool sameRows = space.y == block.y && space.h == block.h;
    const bool sameColumns = space.x == block.x && space.w == block.w;
    if (sameRows && block.XMax() == space.x) return AtlasRect{block.x, block.y, block.w + space.w, block.h};
    if (sameColumns && block.YMax() == space.y) return AtlasRect{block.x, block.y, block.w, block.h + space.h};
    if (sameRows && space.XMax() == block.x) return AtlasRect{space.x, space.y, block.w + space.w, block.h};
    if (sameColumns && space.YMax() == block.y) return AtlasRect{space.x, space.y, block.w, block.h + space.h};
    return std::nullopt;
}

}  // namespace

void RectPack::Reset(int32_t width, int32_t height, int32_t padding) {
    width_ = width;
    height_ = height;
    padding_ = padding;
    packedWidth_ = packedHeight_ = 0;
    freeMayOverlap_ = false;
    used_.clear();
    free_.assign(1, {0, 0, width, height});
}

bool RectPack::Pack(std::span<TextureArea> items) {
    if (method == RectPackMethod::InputOrder) {
        // The grid lasts for this call and ignores padding, earlier placements and each item's
        // status, so items already done are placed anew. The first failure ends the call, but the
        // items before it keep their new positions.
        GridPack grid(width_, height_);
        for (TextureArea& item : items) {
            if (!grid.TryPush(item)) return false;
        }
        return true;
    }

    bool allPlaced = true;
    for (TextureArea& item : items) {
        // A failure does not stop the loop, so smaller items still get their chance, and a later
        // call tries only those not yet done.
        if (item.status != TextureArea::Done && !Place(item)) allPlaced = false;
    }
    return allPlaced;
}

bool RectPack::Place(TextureArea& item) {
    const AtlasRect* space = FindSpace(item.width, item.height);
    if (space == nullptr) return false;

    // Copied, because `space` points into `free_`, which `SplitSpace` changes.
    const AtlasRect place{space->x, space->y, item.width, item.height};
    SplitSpace(place);
    packedWidth_ = std::max(packedWidth_, NarrowToPixels(place.XMax()));
    packedHeight_ = std::max(packedHeight_, NarrowToPixels(place.YMax()));
    used_.push_back(place);

    item.x = static_cast<int32_t>(place.x);
    item.y = static_cast<int32_t>(place.y);
    item.status = TextureArea::Done;
    return true;
}

// The leftmost rectangle that fits wins, unless an exact fit comes up on the way.
const AtlasRect* RectPack::FindSpace(int32_t width, int32_t height) const {
    const AtlasRect* best = nullptr;
    int64_t bestX = int64_t{width_} + 1;
    for (const AtlasRect& space : free_) {
        // Beyond the packed extent in both directions no gap is asked for. In an empty atlas of
        // width 100 with padding 2, an item of width 100 thus needs 100 and not 102.
        const bool needsPadding = space.x < packedWidth_ || space.y < packedHeight_;
        const int64_t gap = needsPadding ? padding_ : 0;
        const int64_t neededWidth = width + gap;
        const int64_t neededHeight = height + gap;
        if (space.x >= bestX || neededWidth > space.w || neededHeight > space.h) continue;

        const bool withinAtlas = needsPadding ? space.x + neededWidth <= width_ : space.x + neededWidth < width_;
        const bool fillsColumn = neededWidth == space.w && space.w <= space.h && withinAtlas;
        const bool fillsRow = neededHeight == space.h && space.h <= space.w;
        // Ends the scan even if a rectangle further left comes later in the list.
        if (fillsColumn || fillsRow) return &space;
        best = &space;
        bestX = space.x;
    }
    return best;
}

void RectPack::SplitSpace(const AtlasRect& item) {
    const AtlasRect taken{item.x, item.y, item.w + padding_, item.h + padding_};
    pieces_.clear();
    for (size_t index = free_.size(); index-- > 0;) {
        if (!free_[index].Overlaps(taken)) continue;
        // The answer depends on `method` alone, so a refusal comes at the first overlap, while
        // `free_` is still whole.
        if (!Cut(free_[index], taken)) {
            GameCpp::Log(GameCpp::kLogError, "rect pack mode note support");
            return;
        }
        RemoveBySwap(free_, index);
    }
    // Against each other only: dropping pieces that older rectangles contain would change later positions.
    PruneContained(pieces_);
    for (const AtlasRect& piece : pieces_) free_.push_back(piece.Narrowed());
}

// Appends what is left of `space` to the pieces. False when the method has no way to cut.
bool RectPack::Cut(const AtlasRect& space, const AtlasRect& taken) {
    const bool guillotine = method == RectPackMethod::XFisrt || method == RectPackMethod::YFirst;
    if (!guillotine && method != RectPackMethod::Pack) return false;

    const size_t piecesBefore = pieces_.size();
    if (guillotine && !freeMayOverlap_) {
        AppendGuillotinePieces(space, taken, method == RectPackMethod::XFisrt, pieces_);
    } else {
        AppendMaximalPieces(space, taken, pieces_);
        freeMayOverlap_ = true;
    }
    if (pieces_.size() == piecesBefore && (taken.w < space.w || taken.h < space.h)) pieces_.push_back(space);
    return true;
}

bool RectPack::Remove(IntRect& block) {
    AtlasRect freed{block.x, block.y, block.width, block.height};
    if (const auto placed = std::find(used_.begin(), used_.end(), freed); placed != used_.end()) used_.erase(placed);

    // Each merge can line the block up with another neighbour. A 4x4 block at (0, 0) first joins a
    // free 4x4 at (4, 0), and only as 8x4 does it share a whole side with a free 8x4 at (0, 4).
    int merges = 0;
    while (merges < kMaxMerges && MergeOnce(freed)) ++merges;
    free_.push_back(freed);
    block = {NarrowToPixels(freed.x), NarrowToPixels(freed.y), NarrowToPixels(freed.w), NarrowToPixels(freed.h)};
    return merges > 0;
}

bool RectPack::MergeOnce(AtlasRect& block) {
    // `Remove` still puts the block on the free list in this case, unmerged, and returns false.
    if (method == RectPackMethod::Pack) {
        GameCpp::Log(GameCpp::kLogError, "tight packing mode does't support reuse the block");
        return false;
    }
    for (auto space = free_.begin(); space != free_.end(); ++space) {
        if (const auto joined = Joined(block, *space)) {
            block = joined->Narrowed();
            free_.erase(space);
            return true;
        }
    }
    return false;
}

}  // namespace tarnvek
