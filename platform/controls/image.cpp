#include "platform/controls/image.h"

#include "platform/graphics/built_in_shaders.h"

namespace platform {

void Image::setFillMethod(FillMethod method) {
    if (method != style_.fillMethod) style_.fillOrigin = 0;
    SetMeshSetting(style_.fillMethod, method);
}

float Image::pixelsPerUnit() const { return PixelsPerUnitOf(activeSprite()); }

bool Image::hasBorder() const { return activeSprite() && activeSprite()->border().sqrMagnitude() > 0; }

Ref<Material> Image::material() const {
    const bool needsOwnShader = !ownMaterial() && activeSprite() && activeSprite()->alphaTexture();
    return needsOwnShader ? BuiltInShaders::UiSeparateAlphaMaterial() : Graphic::material();
}

Ref<Texture> Image::mainTexture() const {
    return activeSprite() ? Ref<Texture>(activeSprite()->texture()) : Graphic::mainTexture();
}

void Image::SetNativeSize() {
    if (activeSprite()) ResizeTo(activeSprite()->rect().size() / pixelsPerUnit());
}

void Image::FillMesh(VertexStream& stream) {
    const Sprite* drawn = activeSprite().get();
    if (!drawn) return Graphic::FillMesh(stream);

    const RectTransform& area = *rectTransform();
    const PixelTexture* texture = drawn->texture().get();
    SpriteStyle style = style_;
    if (style.type != ImageType::Filled) style.fillAmount = 1;
    SpriteMesh::Build(stream,
                      {.rect = GetPixelAdjustedRect(),
                       .transformRect = area.rect(),
                       .pivot = area.pivot(),
                       .color = Color32(color()),
                       .pixelsPerUnit = pixelsPerUnit(),
                       .size = drawn->rect().size(),
                       .padding = drawn->padding(),
                       .border = drawn->border(),
                       .outerUv = drawn->outerUv(),
                       .innerUv = drawn->innerUv(),
                       .textureRepeats = style.type == ImageType::Tiled && !drawn->packed() && texture &&
                                         texture->wrapMode == WrapMode::Repeat,
                       .owner = this},
                      style);
}

void Image::UpdateMaterial() {
    MaskableGraphic::UpdateMaterial();
    canvasRenderer()->alphaTexture = activeSprite() ? activeSprite()->alphaTexture() : nullptr;
}

void Image::SetSprite(Ref<Sprite>& field, Ref<Sprite> sprite) {
    if (std::exchange(field, sprite) != sprite) SetAllDirty();
}

Vector2 Image::preferredSize() const {
    const Ref<Sprite> drawn = activeSprite();
    if (!drawn) return {};
    const bool stretches = style_.type == ImageType::Sliced || style_.type == ImageType::Tiled;
    return (stretches ? drawn->minSize() : drawn->rect().size()) / pixelsPerUnit();
}

}  // namespace platform
