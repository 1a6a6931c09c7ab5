/*
 * Shapes runs of characters with HarfBuzz and draws single glyphs with FreeType, both from the
 * same font file. Shaping gives ems and drawing gives pixels. Neither library copies the file's
 * bytes, so these must outlive the object. The width factor and the thickening are applied in both
 * halves, to advances when shaping and to outlines when drawing, and must be changed together or
 * letters will no longer match their spacing.
 */
#include "platform/text/typeface.h"

#include <freetype/freetype.h>
#include <freetype/ftoutln.h>
#include <hb.h>

#include "platform/core/error.h"
#include "platform/core/numeric.h"

namespace platform {
namespace {

/// The tangent of 12 degrees.
constexpr float kSlant = 0.2126f;
/// In ems.
constexpr float kThickening = 1.0f / 24;
// In ems, for either side of a bitmap. A larger glyph comes back empty.
constexpr float kLargestGlyph = 4;

// A value of 0 turns a feature off. Where a font would join "fi" through one of these, the letters
// stay two clusters, and a caret can stand between them.
constexpr hb_feature_t kNoLigatures[] = {
    {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END}};

/// Outlines count in 64ths of a pixel, and their matrices in 65,536ths.
FT_Pos ToOutlineUnits(float pixels) { return RoundToInt(pixels * 64); }
FT_Fixed ToMatrixUnits(float factor) { return RoundToInt(factor * 65536); }

// The font holds a reference to the face, and the face to the blob, so the local references can be
// dropped here.
hb_font_t* OpenForShaping(ByteSpan file) {
    hb_blob_t* blob = hb_blob_create(AsText(file).data(), file.size(), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return font;
}

GlyphBitmap Fill(FT_Library library, FT_Outline& outline, float largestSide) {
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    // Rounds outwards to whole pixels: from -10 to 130 in 64ths gives left -1 and right 3, so a
    // width of 4.
    const FT_Pos left = box.xMin >> 6, bottom = box.yMin >> 6;
    const FT_Pos width = ((box.xMax + 63) >> 6) - left, height = ((box.yMax + 63) >> 6) - bottom;
    // A glyph without an outline, such as a space, ends here with an empty bitmap.
    if (outline.n_points == 0 || width <= 0 || height <= 0 || width > largestSide || height > largestSide) return {};

    GlyphBitmap bitmap{int32_t(left), int32_t(bottom), int32_t(width), int32_t(height), Bytes(width * height)};
    FT_Bitmap target{};
    target.width = width;
    target.rows = height;
    target.pitch = -bitmap.width;  // negative for the bottom row first
    target.buffer = bitmap.coverage.data();
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    // Brings the box's lower left corner to the bitmap's origin. The bitmap's first two fields
    // keep the distance moved.
    FT_Outline_Translate(&outline, -left * 64, -bottom * 64);
    if (FT_Outline_Get_Bitmap(library, &outline, &target) != 0) return {};
    return bitmap;
}

}  // namespace

struct Typeface::Handles {
    FT_Library library = nullptr;
    /// Owned by the library.
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = hb_buffer_create();

    // Also runs when the `Typeface` constructor throws, since `handles_` is complete by then. Some
    // handles may still be null, which these calls accept.
    ~Handles() {
        hb_buffer_destroy(buffer);
        hb_font_destroy(font);
        FT_Done_FreeType(library);
    }
};

Typeface::Typeface(ByteSpan file, FaceAdjustments adjustments)
    : handles_(std::make_unique<Handles>()), adjustments_(adjustments) {
    // These names refer to the fields themselves, in the order of their declaration, so whatever
    // was opened before a throw is released.
    auto& [library, face, font, buffer] = *handles_;
    font = OpenForShaping(file);
    // The order matters: each test needs the ones before it to have passed, and `face` may be read
    // only once it is open. HarfBuzz does not report bad data but gives a face with no glyphs.
    const bool usable = hb_face_get_glyph_count(hb_font_get_face(font)) > 0 && FT_Init_FreeType(&library) == 0 &&
                        FT_New_Memory_Face(library, file.data(), file.size(), 0, &face) == 0 && FT_IS_SCALABLE(face) &&
                        face->units_per_EM > 0 && face->height > 0;
    if (!usable) throw FormatError("The data is not a TrueType or OpenType font with outlines");

    hb_font_set_scale(font, face->units_per_EM, face->units_per_EM);
    emsPerUnit_ = 1.0f / face->units_per_EM;
    // The descender is negative. With 900, -200 and a height of 1200 the gap is 100; half goes
    // above, so the ascent is 950 units.
    const float lineGap = face->height - (face->ascender - face->descender);
    ascent_ = (face->ascender + lineGap / 2) * emsPerUnit_;
    lineHeight_ = face->height * emsPerUnit_;
}

Typeface::~Typeface() = default;

// The result lies in `shaped_` and is good until the next call.
std::span<const ShapedGlyph> Typeface::Shape(std::span<const uint32_t> codePoints) {
    hb_buffer_t* buffer = handles_->buffer;
    const int length = static_cast<int>(codePoints.size());
    hb_buffer_clear_contents(buffer);
    // HarfBuzz numbers clusters by index in this array, which is how callers find the character of
    // a glyph.
    hb_buffer_add_utf32(buffer, codePoints.data(), length, 0, length);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    // Left unset, the language would be taken from the locale.
    hb_buffer_set_language(buffer, hb_language_from_string("und", -1));
    // Fills in only what is unset, here the script.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(handles_->font, buffer, kNoLigatures, std::size(kNoLigatures));

    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    const float across = emsPerUnit_ * adjustments_.widthFactor;
    shaped_.clear();
    for (unsigned index = 0; index < count; ++index) {
        const hb_glyph_position_t& position = positions[index];
        // Matches the growth of the outline in `Draw`. Marks with no advance get nothing, or they
        // would push the next letter away.
        const float extra = adjustments_.thickened && position.x_advance > 0 ? kThickening : 0;
        shaped_.push_back({glyphs[index].codepoint,
                           glyphs[index].cluster,
                           position.x_advance * across + extra,
                           {position.x_offset * across, position.y_offset * emsPerUnit_}});
    }
    return shaped_;
}

GlyphBitmap Typeface::Draw(uint32_t glyph, float pixelsPerEm, float shift, bool slanted) {
    const FT_Face face = handles_->face;
    if (pixelsPerEm != pixelsPerEm_) {
        // Cleared first, so that after a failure the next call sets the size again, even if it
        // asks for the earlier one.
        pixelsPerEm_ = 0;
        if (FT_Set_Char_Size(face, 0, ToOutlineUnits(pixelsPerEm), 72, 72) != 0) return {};
        pixelsPerEm_ = pixelsPerEm;
    }
    // Light hinting moves points only up and down, so advances scale exactly and lines break alike at every scale.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return {};
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};

    FT_Outline& outline = face->glyph->outline;
    // Adds a share of y to x: when slanted, a point 10 pixels above the baseline moves 2.126 to
    // the right, and the baseline stays put.
    const FT_Matrix matrix{ToMatrixUnits(adjustments_.widthFactor), ToMatrixUnits(slanted ? kSlant : 0), 0,
                           ToMatrixUnits(1)};
    // Comes before the thickening, so that the width factor does not scale the added weight;
    // `Shape` adds its extra unscaled too.
    FT_Outline_Transform(&outline, &matrix);
    // Sideways only: stacked marks have no room to grow upwards.
    if (adjustments_.thickened) FT_Outline_EmboldenXY(&outline, ToOutlineUnits(kThickening * pixelsPerEm), 0);
    // Must precede `Fill`, which works out the pixel box from the outline's final place.
    FT_Outline_Translate(&outline, ToOutlineUnits(shift), 0);
    return Fill(handles_->library, outline, kLargestGlyph * pixelsPerEm + 2);
}

}  // namespace platform
