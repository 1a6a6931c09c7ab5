#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/rect.h"
#include "platform/text/text_style.h"
#include "platform/text/typeface.h"

namespace platform {

class PixelTexture;

/// One way of drawing one glyph.
struct GlyphKey {
    static constexpr int32_t kSizeSteps = 4;
    static constexpr int32_t kShiftSteps = 3;

    uint32_t id = 0;
    /// The em, and how far right of a pixel's edge the pen stands, each in its steps to the pixel.
    int32_t size = 0;
    int32_t shift = 0;
    FontStyle style = FontStyle::Normal;
};

/// The one texture that holds the glyphs of a font, whatever their size and style. The font owns it. Main thread only.
///
/// A glyph stays while someone holds it. When the texture is full the others are dropped and these are packed afresh,
/// in a texture whose size suits them, which changes all their coordinates.
class GlyphAtlas {
public:
    static constexpr int32_t kSmallestSide = 1024;
    static constexpr int32_t kLargestSide = 4096;

    struct Glyph {
        GlyphBitmap bitmap;
        /// These two include a clear border of one pixel, for filtering. The quad is in pixels from the pen.
        Rect quad;
        /// Empty for a glyph that is blank, or for which even the largest texture had no room.
        Rect uv;
    };

    /// A glyph that is new has no coordinates until `PlaceNewGlyphs`.
    std::shared_ptr<const Glyph> Get(Typeface& face, const GlyphKey& key);
    /// True when that has moved the glyphs that were there before.
    bool PlaceNewGlyphs();

    /// Made on first use. Repacking keeps the object.
    Ref<PixelTexture> texture();
    void DestroyTexture();

private:
    /// The row that is being filled with glyphs of one height.
    struct Shelf {
        int32_t x = 0;
        int32_t y = 0;
    };

    /// Leaves the texture clear, and every glyph that stays waiting to be painted.
    void Repack();
    /// False when one of `unplaced_` found no room.
    bool PlaceAll();
    std::optional<Vector2> FindRoom(int32_t width, int32_t height);
    void Paint(const Glyph& glyph);

    std::unordered_map<uint64_t, std::shared_ptr<Glyph>> glyphs_;
    std::vector<Glyph*> unplaced_;
    std::unordered_map<int32_t, Shelf> shelves_;
    int32_t usedHeight_ = 0;
    int32_t side_ = kSmallestSide;
    Ref<PixelTexture> texture_;
};

}  // namespace platform
