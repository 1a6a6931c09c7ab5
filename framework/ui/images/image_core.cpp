/*
 * Answers which texture, material and measures a sprite graphic uses, and packs them for the mesh
 * builder. The instance methods ask `activeSprite()`, so an override sprite, or a subclass that
 * answers it differently, changes drawing and sizing together. `Placement` reads the measures
 * through their virtual getters, while the setters store a value and mark what must be rebuilt. A
 * separate alpha texture reaches the renderer in `UpdateMaterial`.
 */
#include "framework/ui/images/image_core.h"

#include <fmt/format.h>

#include "platform/canvas/screen_space.h"
#include "platform/core/error.h"
#include "platform/graphics/built_in_shaders.h"

namespace keln {

Ref<Material> ImageCore::defaultETC1GraphicMaterial() {
    static Ref<Material> s_default_etc1;
    // Tested at each call, so the material is fetched on first use and again only if the stored
    // reference reads as empty.
    if (!s_default_etc1) s_default_etc1 = BuiltInShaders::UiSeparateAlphaMaterial();
    return s_default_etc1;
}

Ref<Texture> ImageCore::SpriteTexture(const Graphic& graphic, Ref<Sprite> sprite) {
    if (sprite) return sprite->texture();
    const Ref<Material> material = graphic.material();
    if (material && material->mainTexture()) return material->mainTexture();
    // White leaves the vertex colour unchanged, so a graphic with neither sprite nor material
    // texture shows its plain colour.
    return PixelTexture::White();
}

Ref<Material> ImageCore::SpriteMaterial(const Graphic& graphic, Ref<Sprite> sprite) {
    if (graphic.ownMaterial()) return graphic.ownMaterial();
    if (sprite && sprite->alphaTexture()) return defaultETC1GraphicMaterial();
    // The qualified call skips virtual dispatch. `ImageCore::material` calls this function, so a
    // virtual call would recurse without end.
    return graphic.Graphic::material();
}

void ImageCore::AddQuad(VertexStream& stream, Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin,
                        Vector2 uvMax) {
    stream.AddQuad(posMin, posMax, color, uvMin, uvMax);
}

void ImageCore::AddQuad(VertexStream& stream, std::span<const Vector3, 4> positions, Color32 color,
                        std::span<const Vector2, 4> uvs) {
    stream.AddQuad(positions, color, uvs);
}

void ImageCore::setHole(bool hole) {
    // The hole changes only the stencil test that `ApplyMasks` puts on the material, so the mesh
    // is left alone.
    if (std::exchange(m_Hole, hole) != hole) SetMaterialDirty();
}

Vector4 ImageCore::GetSpritePadding() const {
    const Ref<Sprite> drawn = activeSprite();
    return drawn ? drawn->padding() : Vector4();
}

Vector4 ImageCore::GetSpriteBorder() const {
    const Ref<Sprite> drawn = activeSprite();
    return drawn ? drawn->border() : Vector4();
}

Vector2 ImageCore::GetSpriteSize() const {
    const Ref<Sprite> drawn = activeSprite();
    return drawn ? drawn->rect().size() : Vector2();
}

Vector4 ImageCore::GetOuterUV() const {
    const Ref<Sprite> drawn = activeSprite();
    return drawn ? drawn->outerUv() : Vector4();
}

Vector4 ImageCore::GetInnterUV() const {
    const Ref<Sprite> drawn = activeSprite();
    return drawn ? drawn->innerUv() : Vector4();
}

Vector2 ImageCore::GetSpriteMinSize() const {
    const Ref<Sprite> drawn = activeSprite();
    return drawn ? drawn->minSize() : Vector2();
}

Ref<Texture> ImageCore::GetAlphaSplitTexuture() const {
    const Ref<Sprite> drawn = activeSprite();
    return drawn ? Ref<Texture>(drawn->alphaTexture()) : Ref<Texture>();
}

void ImageCore::SetNativeSize() {
    if (!activeSprite()) return;
    // Pixels become canvas units here: 200 pixels at 2 pixels per unit give a size of 100.
    ResizeTo(GetSpriteSize() / pixelsPerUnit());
    SetAllDirty();
}

bool ImageCore::AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const {
    return activeSprite() && ScreenToLocal(*rectTransform(), screenPoint, camera).has_value();
}

void ImageCore::UpdateMaterial() {
    // Runs first, so the alpha texture chosen below is the one that stays on the renderer.
    MaskableGraphic::UpdateMaterial();
    const Ref<Sprite> drawn = activeSprite();
    // A sprite without an alpha texture leaves what a subclass or modifier put there.
    if (!drawn) {
        canvasRenderer()->alphaTexture = nullptr;
    } else if (drawn->alphaTexture()) {
        canvasRenderer()->alphaTexture = drawn->alphaTexture();
    }
}

Ref<Material> ImageCore::ApplyMasks(Ref<Material> material) {
    // A hole replaces the base's mask handling instead of adding to it, as the two would ask
    // opposite things of the stencil.
    return m_Hole ? make_hole(material) : MaskableGraphic::ApplyMasks(material);
}

SpritePlacement ImageCore::Placement() const {
    const Ref<Sprite> drawn = activeSprite();
    const RectTransform& area = *rectTransform();
    // The raw pointer is used only within this call, while `drawn` holds the sprite.
    const PixelTexture* texture = drawn ? drawn->texture().get() : nullptr;
    // Size, padding, border and texture rectangles come from the virtual getters, so a subclass
    // that overrides one changes its mesh too. The texture counts as repeating only for an
    // unpacked sprite: a packed one shares its texture, and wrapping would bring in its
    // neighbours.
    return {.rect = GetPixelAdjustedRect(),
            .transformRect = area.rect(),
            .pivot = area.pivot(),
            .color = Color32(color()),
            .pixelsPerUnit = pixelsPerUnit(),
            .size = GetSpriteSize(),
            .padding = GetSpritePadding(),
            .border = GetSpriteBorder(),
            .outerUv = GetOuterUV(),
            .innerUv = GetInnterUV(),
            .textureRepeats = drawn && !drawn->packed() && texture && texture->wrapMode == WrapMode::Repeat,
            .owner = Ref<Object>(const_cast<ImageCore*>(this))};
}

Vector4 ImageCore::GetDrawingDimensions(bool preserveAspect) const {
    return SpriteMesh::DrawingDimensions(Placement(), preserveAspect);
}

void ImageCore::SetSprite(Ref<Sprite>& field, Ref<Sprite> sprite) {
    // A destroyed sprite counts as none, so replacing it with none changes nothing and marks
    // nothing.
    if (SameSprite(field, sprite)) return;
    field = sprite;
    SetAllDirty();
}

void RequireRoomForQuads(int64_t quads) {
    // Dividing the limit, instead of multiplying `quads` by 4, keeps a huge count from overflowing
    // before it is compared.
    if (quads > VertexStream::kMaxVertices / 4) {
        throw OutOfRangeError(
            fmt::format("{} quads do not fit into a mesh of at most {} vertices", quads, VertexStream::kMaxVertices));
    }
}

}  // namespace keln
