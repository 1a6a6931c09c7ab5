#pragma once

#include <memory>
#include <string_view>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/text/glyph_atlas.h"

namespace platform {

/// A regular and a bold face, with the atlas of their glyphs. Italics are made by slanting. Main thread only.
class Font : public Object {
public:
    /// The name that screens and templates know the built-in font by.
    static constexpr std::string_view kBuiltInName = "Arial.ttf";

    /// Never none.
    static Ref<Font> BuiltIn();
    /// None for any name but `kBuiltInName`.
    static Ref<Font> FindBuiltIn(std::string_view name);
    /// From a TrueType or OpenType file; bold is made by thickening. Throws `FormatError`.
    static Ref<Font> FromBytes(Bytes file);

    /// Raised when quads made from a font no longer match its texture: it has been repacked, or destroyed.
    static Event<Ref<Font>>& glyphsMoved();

    /// For `Create`. The faces read from memory that `files` keeps alive.
    Font(std::unique_ptr<Typeface> regular, std::unique_ptr<Typeface> bold, std::shared_ptr<const void> files);

    Typeface& Face(FontStyle style) { return IsBold(style) ? *bold_ : *regular_; }
    /// A glyph that is new has no coordinates until `PlaceNewGlyphs`.
    std::shared_ptr<const GlyphAtlas::Glyph> GetGlyph(const GlyphKey& key) { return atlas_.Get(Face(key.style), key); }
    void PlaceNewGlyphs();
    /// Coverage in the alpha channel.
    Ref<PixelTexture> texture() { return atlas_.texture(); }

private:
    void Dismantle() override;

    std::shared_ptr<const void> files_;
    std::unique_ptr<Typeface> regular_;
    std::unique_ptr<Typeface> bold_;
    GlyphAtlas atlas_;
};

}  // namespace platform
