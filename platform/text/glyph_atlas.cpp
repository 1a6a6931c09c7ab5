/*
 * Draws glyphs on demand, packs them in rows called shelves and paints them into one square
 * texture. `Get` caches a glyph and queues it; `PlaceNewGlyphs` later gives the queue coordinates
 * and pixels. If the queue does not fit, or the texture's size has changed, everything still in
 * use is packed again. The map owns the glyphs, while the queue holds plain pointers into it.
 */
#include "platform/text/glyph_atlas.h"

#include <algorithm>
#include <bit>

#include "platform/core/log.h"
#include "platform/graphics/texture.h"

namespace platform {
namespace {

constexpr int32_t kBorder = 1;

/// Four heights to each doubling, so that glyphs of nearly one height share a shelf at any size.
int32_t ShelfHeightFor(int32_t height) {
    // Height 21 has step 4 and gives 24; height 70 has step 64 / 4 = 16 and gives 80.
    const int32_t step = std::max<int32_t>(4, std::bit_floor(uint32_t(height)) / 4);
    return (height + step - 1) / step * step;
}

uint64_t Pack(const GlyphKey& key) {
    // The id fills the upper 32 bits, the size starts at bit 8, the shift at bit 2, and bold and
    // italic take the last two. A shift of 64 or more would run into the size.
    return uint64_t{key.id} << 32 | uint32_t(key.size) << 8 | uint32_t(key.shift) << 2 | IsBold(key.style) << 1 |
           IsItalic(key.style);
}

/// Leaves at least half of the texture free, so that the next repacking is a long way off.
int32_t SideFor(std::span<GlyphAtlas::Glyph* const> glyphs) {
    double area = 0;
    for (const GlyphAtlas::Glyph* glyph : glyphs) area += glyph->quad.width * glyph->quad.height;
    // An area of 600,000 doubles to 1,200,000, more than 1024 * 1024, so the side becomes 2048. At
    // the largest side the free half is no longer assured.
    int32_t side = GlyphAtlas::kSmallestSide;
    while (side < GlyphAtlas::kLargestSide && area * 2 > side * side) side *= 2;
    return side;
}

}  // namespace

std::shared_ptr<const GlyphAtlas::Glyph> GlyphAtlas::Get(Typeface& face, const GlyphKey& key) {
    if (const auto known = glyphs_.find(Pack(key)); known != glyphs_.end()) return known->second;

    const auto glyph = std::make_shared<Glyph>();
    const GlyphBitmap& bitmap = glyph->bitmap = face.Draw(
        key.id, float(key.size) / GlyphKey::kSizeSteps, float(key.shift) / GlyphKey::kShiftSteps, IsItalic(key.style));
    glyph->quad =
        Rect(bitmap.left - kBorder, bitmap.bottom - kBorder, bitmap.width + 2 * kBorder, bitmap.height + 2 * kBorder);
    glyphs_.emplace(Pack(key), glyph);
    // A blank glyph needs no room and keeps its empty `uv`.
    if (!bitmap.coverage.empty()) unplaced_.push_back(glyph.get());
    return glyph;
}

bool GlyphAtlas::PlaceNewGlyphs() {
    if (unplaced_.empty()) return false;
    // Anyone can reach the texture, so its size is not taken on trust.
    const bool moves = texture()->size() != Vector2(side_, side_) || !PlaceAll();
    if (moves) Repack();
    // After a repack the queue holds all the inked glyphs that were kept, so this repaints the
    // whole texture; otherwise it adds just the new ones.
    for (const Glyph* glyph : unplaced_) Paint(*glyph);
    unplaced_.clear();
    texture_->Apply();
    return moves;
}

Ref<PixelTexture> GlyphAtlas::texture() {
    if (!texture_) {
        texture_ = Create<PixelTexture>(side_, side_, PixelFormat::Alpha8);
        texture_->setName("Glyphs");
        texture_->wrapMode = WrapMode::Clamp;
        // The texture is made with the current `side_`, so coordinates given earlier still hold.
        // Glyphs not yet placed are passed over by `Paint`.
        for (const auto& [key, glyph] : glyphs_) Paint(*glyph);
    }
    return texture_;
}

void GlyphAtlas::DestroyTexture() { DestroyImmediate(texture_); }

void GlyphAtlas::Repack() {
    // A count of one means that only the map holds the glyph. The queue may point at glyphs erased
    // here, so it is rebuilt from the survivors.
    std::erase_if(glyphs_, [](const auto& entry) { return entry.second.use_count() == 1; });
    unplaced_.clear();
    for (const auto& [key, glyph] : glyphs_) {
        if (!glyph->bitmap.coverage.empty()) unplaced_.push_back(glyph.get());
    }
    // Should room run out, it is the few large glyphs that go without, not the many small ones.
    std::ranges::sort(unplaced_, {}, [](const Glyph* glyph) { return glyph->bitmap.height; });

    // Shelves waste some room, so the estimated side can prove too small; it then doubles and
    // packing starts over, up to the largest side.
    for (side_ = SideFor(unplaced_);; side_ *= 2) {
        shelves_.clear();
        usedHeight_ = 0;
        if (PlaceAll()) break;
        if (side_ < kLargestSide) continue;
        Log::Warning("A font has more glyphs in use than its texture holds: the largest are not shown");
        break;
    }
    texture_->Resize(side_, side_);
    std::ranges::fill(texture_->bytes(), 0);
}

bool GlyphAtlas::PlaceAll() {
    bool all = true;
    for (Glyph* glyph : unplaced_) {
        const Vector2 size = glyph->quad.size();
        // The loop goes on after a failure, so that each queued glyph gets either fresh
        // coordinates or an empty `uv`, never stale ones.
        const std::optional<Vector2> corner = FindRoom(RoundToInt(size.x), RoundToInt(size.y));
        glyph->uv = corner ? Rect(*corner / side_, size / side_) : Rect();
        all = all && corner;
    }
    return all;
}

std::optional<Vector2> GlyphAtlas::FindRoom(int32_t width, int32_t height) {
    const int32_t shelfHeight = ShelfHeightFor(height);
    // A new shelf starts out as if full, which makes its first glyph open a row below.
    Shelf& shelf = shelves_.try_emplace(shelfHeight, Shelf{.x = side_}).first->second;
    if (shelf.x + width > side_) {
        if (width > side_ || usedHeight_ + shelfHeight > side_) return {};
        // What is left of the old row stays unused. With a side of 1024 and `x` at 1010, a glyph
        // 20 wide begins a new row.
        shelf = {0, usedHeight_};
        usedHeight_ += shelfHeight;
    }
    return Vector2(std::exchange(shelf.x, shelf.x + width), shelf.y);
}

void GlyphAtlas::Paint(const Glyph& glyph) {
    if (glyph.uv.width == 0) return;
    const GlyphBitmap& bitmap = glyph.bitmap;
    // Rounding undoes the division by `side_`, and the border moves the ink inside its clear
    // frame.
    const int32_t x = RoundToInt(glyph.uv.x * side_) + kBorder;
    const int32_t y = RoundToInt(glyph.uv.y * side_) + kBorder;
    uint8_t* pixels = texture_->bytes().data();
    for (int32_t row = 0; row < bitmap.height; ++row) {
        std::copy_n(&bitmap.coverage[row * bitmap.width], bitmap.width, pixels + (y + row) * side_ + x);
    }
}

}  // namespace platform
