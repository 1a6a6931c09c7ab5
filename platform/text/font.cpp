/*
 * Builds fonts from a regular and a bold typeface, either from embedded bytes or from a file's
 * bytes, and tells listeners when quads made from a font go stale. Glyph placement and the texture
 * are left to the atlas.
 */
#include "platform/text/font.h"

#include "platform/text/built_in_font.h"

namespace platform {
namespace {

/// The game's screens are laid out for a narrower face than DejaVu Sans, whose captions would wrap and be truncated.
constexpr FaceAdjustments kBuiltInAdjustments{.widthFactor = 0.9f};

}  // namespace

Ref<Font> Font::BuiltIn() {
    static Ref<Font> font;
    if (!font) {
        // The embedded bytes last as long as the library, so there is nothing for the font to keep
        // alive.
        font = Create<Font>(std::make_unique<Typeface>(BuiltInRegularFace(), kBuiltInAdjustments),
                            std::make_unique<Typeface>(BuiltInBoldFace(), kBuiltInAdjustments), nullptr);
        font->setName(std::string(kBuiltInName));
    }
    return font;
}

Ref<Font> Font::FindBuiltIn(std::string_view name) { return name == kBuiltInName ? BuiltIn() : nullptr; }

Ref<Font> Font::FromBytes(Bytes file) {
    // Both faces read this one buffer. The font holds it in `files_`, declared before the faces
    // and so destroyed after them.
    const auto kept = std::make_shared<const Bytes>(std::move(file));
    auto regular = std::make_unique<Typeface>(*kept, FaceAdjustments{});
    auto bold = std::make_unique<Typeface>(*kept, FaceAdjustments{.thickened = true});
    return Create<Font>(std::move(regular), std::move(bold), kept);
}

Event<Ref<Font>>& Font::glyphsMoved() {
    static Event<Ref<Font>> event;
    return event;
}

Font::Font(std::unique_ptr<Typeface> regular, std::unique_ptr<Typeface> bold, std::shared_ptr<const void> files)
    : files_(std::move(files)), regular_(std::move(regular)), bold_(std::move(bold)) {}

void Font::PlaceNewGlyphs() {
    if (atlas_.PlaceNewGlyphs()) glyphsMoved().InvokeGuarded(this);
}

void Font::Dismantle() {
    // Listeners hear of it while the texture still exists.
    glyphsMoved().InvokeGuarded(this);
    atlas_.DestroyTexture();
}

}  // namespace platform
