#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "native/rectpack/atlas_rect.h"
#include "native/tarnvek.h"

namespace tarnvek {

/// One atlas being filled. Owned through its handle; one thread at a time.
class RectPack {
public:
    RectPack(int32_t width, int32_t height, int32_t padding) { Reset(width, height, padding); }

    /// May hold any value, and may change between calls.
    RectPackMethod method = RectPackMethod::Pack;

    int32_t packedWidth() const { return packedWidth_; }
    int32_t packedHeight() const { return packedHeight_; }
    int32_t count() const { return static_cast<int32_t>(used_.size()); }

    void Reset(int32_t width, int32_t height, int32_t padding);
    void Clear() { Reset(width_, height_, padding_); }

    /// Whether every item has a place afterwards.
    bool Pack(std::span<TextureArea> items);

    /// Frees the block, whether or not it was placed, and grows it over its free neighbours. Whether it grew.
    bool Remove(IntRect& block);

private:
    bool Place(TextureArea& item);
    /// Null when nothing fits.
    const AtlasRect* FindSpace(int32_t width, int32_t height) const;
    /// Takes the item and its padding out of the free rectangles.
    void SplitSpace(const AtlasRect& item);
    bool Cut(const AtlasRect& space, const AtlasRect& taken);
    bool MergeOnce(AtlasRect& block);

    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t padding_ = 0;
    int32_t packedWidth_ = 0;
    int32_t packedHeight_ = 0;
    /// Set once `Pack` has cut this atlas. A guillotine cut is only sound while the free rectangles are disjoint.
    bool freeMayOverlap_ = false;
    std::vector<AtlasRect> used_;
    std::vector<AtlasRect> free_;
    std::vector<AtlasRect> pieces_;  ///< Scratch of `SplitSpace`.
};

}  // namespace tarnvek
