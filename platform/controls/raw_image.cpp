/*
 * Draws a texture as a single quad whose corners take those of `uvRect_`, and falls back on the
 * base class's texture while it has none.
 */
#include "platform/controls/raw_image.h"

namespace platform {

void RawImage::setTexture(Ref<Texture> texture) {
    if (std::exchange(texture_, texture) != texture) SetMaterialDirty();
}

Ref<Texture> RawImage::mainTexture() const { return texture_ ? texture_ : Graphic::mainTexture(); }

void RawImage::SetNativeSize() {
    // Half of a 200 wide texture gives 100. A mirrored part has a negative width, hence `abs`.
    if (texture_) ResizeTo(Scale(texture_->size(), {std::abs(uvRect_.width), std::abs(uvRect_.height)}));
}

void RawImage::FillMesh(VertexStream& stream) {
    const Rect rect = GetPixelAdjustedRect();
    stream.AddQuad(rect.min(), rect.max(), Color32(color()), uvRect_.min(), uvRect_.max());
}

}  // namespace platform
