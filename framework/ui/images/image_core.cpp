#include "framework/ui/images/image_core.h"

#include <fmt/format.h>

#include "platform/core/error.h"
#include "platform/graphics/built_in_shaders.h"

namespace keln {

Ref<Material> ImageCore::defaultETC1GraphicMaterial() {
    static Ref<Material> s_default_etc1;
    if (!s_default_etc1) s_default_etc1 = BuiltInShaders::UiSeparateAlphaMaterial();
    return s_default_etc1;
}

Ref<Texture> ImageCore::SpriteTexture(const Graphic& graphic, Ref<Sprite> sprite) {
    if (sprite) return sprite->texture();
    const Ref<Material> material = graphic.material();
    if (material && material->mainTexture()) return material->mainTexture();
    return PixelTexture::White();
}

Ref<Material> ImageCore::SpriteMaterial(const Graphic& graphic, Ref<Sprite> sprite) {
    if (graphic.ownMaterial()) return graphic.ownMaterial();
    if (sprite && sprite->alphaTexture()) return defaultETC1GraphicMaterial();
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

void RequireRoomForQuads(int64_t quads) {
    if (quads > VertexStream::kMaxVertices / 4) {
        throw OutOfRangeError(
            fmt::format("{} quads do not fit into a mesh of at most {} vertices", quads, VertexStream::kMaxVertices));
    }
}

}  // namespace keln
