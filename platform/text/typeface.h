#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/math/vector.h"

namespace platform {

/// Lengths are in ems.
struct ShapedGlyph {
    uint32_t id = 0;
    /// The index of the character that it belongs to. A letter and its marks share one; it never decreases.
    uint32_t character = 0;
    float advance = 0;
    Vector2 offset;
};

/// Coverage, bottom row first. (`left`, `bottom`) is its corner, in pixels from the pen on the baseline.
struct GlyphBitmap {
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t width = 0;
    int32_t height = 0;
    Bytes coverage;
};

/// What is done to every outline of a face.
struct FaceAdjustments {
    float widthFactor = 1;
    /// Stands in for a bold face.
    bool thickened = false;
};

/// One TrueType or OpenType face, which shapes characters and draws glyphs. A `Font` owns it. Main thread only.
class Typeface {
public:
    /// `file` must outlive the face. Throws `FormatError` when it is not a font with outlines.
    Typeface(ByteSpan file, FaceAdjustments adjustments);
    ~Typeface();

    /// In ems: from the top of a line to its baseline, and to the top of the next.
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }

    /// Left to right, with kerning and mark placement but no ligatures, so that a caret fits between any two letters.
    /// The result is good until the next call.
    std::span<const ShapedGlyph> Shape(std::span<const uint32_t> codePoints);

    /// `shift` moves the outline right by a fraction of a pixel. Empty for a glyph that is blank, broken or absurdly
    /// large.
    GlyphBitmap Draw(uint32_t glyph, float pixelsPerEm, float shift, bool slanted);

private:
    struct Handles;

    std::unique_ptr<Handles> handles_;
    FaceAdjustments adjustments_;
    float emsPerUnit_ = 0;
    float ascent_ = 0;
    float lineHeight_ = 0;
    float pixelsPerEm_ = 0;
    std::vector<ShapedGlyph> shaped_;
};

}  // namespace platform
