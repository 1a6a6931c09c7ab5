/*
 * Draws a label by feeding its text and settings to a generator and copying the resulting quads
 * into the mesh. The stored settings lack the rectangle, colour and scale factor, which are read
 * afresh whenever the layout or mesh is asked for. When a font moves its glyphs, one shared
 * listener marks the labels that hold a result from that font, and they are generated again.
 */
#include "platform/text/text.h"

#include "platform/canvas/canvas.h"
#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/material.h"
#include "platform/graphics/texture.h"

namespace platform {

void Text::setText(std::string text) { SetSizeSetting(text_, std::move(text)); }

void Text::setFont(Ref<Font> font) {
    // Compared before the store below, which overwrites the old font. The texture comes from the
    // font, so the material goes stale with it.
    if (font != settings_.font) SetMaterialDirty();
    SetSizeSetting(settings_.font, font);
}

float Text::pixelsPerUnit() const {
    const Ref<Canvas> owner = canvas();
    return owner ? owner->scaleFactor() : 1;
}

TextSettings Text::settings() const {
    TextSettings settings = settings_;
    settings.area = rectTransform()->rect();
    settings.color = color();
    settings.scaleFactor = pixelsPerUnit();
    return settings;
}

const TextLayout& Text::layout() const {
    generator_.layout().Update(text_, settings());
    return generator_.layout();
}

Ref<Material> Text::material() const { return ownMaterial() ? ownMaterial() : BuiltInShaders::TextMaterial(); }

Ref<Texture> Text::mainTexture() const { return font() ? font()->texture() : MaskableGraphic::mainTexture(); }

void Text::FillMesh(VertexStream& stream) {
    const TextSettings current = settings();
    const std::span<const Vertex> vertices = generator_.Generate(text_, current);
    // A scale factor of 0 ends here too, before anything is divided by it.
    if (vertices.empty()) return;

    const auto inUnits = [&](size_t index) { return vertices[index].position.xy() / current.scaleFactor; };
    // The first vertex is aligned and the rest move by the same amount, so the spacing between
    // glyphs is kept.
    const Vector2 snap = PixelAdjustPoint(inUnits(0)) - inUnits(0);
    for (size_t first = 0; first < vertices.size(); first += 4) {
        // Corners 0 and 2 of each four are lower left and upper right; the second quad uses
        // vertices 4 and 6.
        const size_t opposite = first + 2;
        stream.AddQuad(inUnits(first) + snap, inUnits(opposite) + snap, vertices[first].color, vertices[first].uv,
                       vertices[opposite].uv);
    }
}

void Text::OnEnable() {
    // A static is initialised once, so all labels share one listener, added when the first is
    // enabled.
    [[maybe_unused]] static const bool listening = (Font::glyphsMoved().AddListener(&RebuildUsersOf), true);
    MaskableGraphic::OnEnable();
}

void Text::OnDisable() {
    MaskableGraphic::OnDisable();
    // Also resets `hasResult`, so `RebuildUsersOf` passes over a disabled label.
    generator_.Clear();
}

// This is rare enough to walk every object, which spares each label a subscription of its own.
void Text::RebuildUsersOf(Ref<Font> font) {
    for (const Ref<Text> label : AllObjects<Text>()) {
        // The label that is being generated at this moment has no result yet, and will get the new coordinates.
        if (label->font() == font && label->generator_.hasResult()) label->SetVerticesDirty();
    }
}

}  // namespace platform
