#pragma once

#include "platform/canvas/vertex_stream.h"
#include "platform/graphics/geometry.h"
#include "platform/text/glyph_atlas.h"
#include "platform/text/text_layout.h"

namespace platform {

/// Turns a text into quads on its font's texture, and keeps their glyphs there for as long as it holds them. Its owner
/// generates again after `Font::glyphsMoved`. Main thread only.
class TextGenerator {
public:
    /// Glyphs past these are left out, with a warning.
    static constexpr size_t kMaxGlyphs = VertexStream::kMaxVertices / 4;

    /// Four vertices for each glyph that shows: lower left, upper left, upper right, lower right. They are in pixels,
    /// that is, the area's units times the scale factor, and good until the next call.
    std::span<const Vertex> Generate(std::string_view text, const TextSettings& settings);
    /// From the end of a `Generate` that used the font to the start of the next, or to `Clear`.
    bool hasResult() const { return hasResult_; }
    /// Lets go of the glyphs.
    void Clear();

    /// `Generate` updates it; it may be updated in between without harm to the vertices.
    TextLayout& layout() { return layout_; }

private:
    struct Quad {
        GlyphKey key;
        Vector2 pen;
        Color32 color;
        std::shared_ptr<const GlyphAtlas::Glyph> glyph;
    };

    void ListGlyphs(const TextSettings& settings);
    float LargestRasterSize(float wanted) const;
    /// Gives the factor by which the quads are larger than their bitmaps.
    float FetchGlyphs(Font& font, float pixelsPerEm);
    void AddVertices(const Quad& quad, float magnification);

    TextLayout layout_;
    std::vector<Quad> quads_;
    std::vector<Vertex> vertices_;
    bool hasResult_ = false;
};

}  // namespace platform
