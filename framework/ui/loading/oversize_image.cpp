/*
 * Turns a tiled picture into one canvas mesh and, separately, stored vertex lists into an engine
 * mesh. The image takes its material, textures and pixel density from the first tile, and its
 * layout size from the full picture size. FillMesh first fits the target rectangle, then places
 * each chosen tile in it as a share of the picture, so scaling the rectangle scales all tiles
 * together.
 */
#include "framework/ui/loading/oversize_image.h"

#include <fmt/format.h>

#include <cmath>

#include "framework/ui/images/image_core.h"
#include "framework/ui/loading/lang_image.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/screen_space.h"
#include "platform/canvas/sprite_mesh.h"
#include "platform/core/error.h"

namespace keln {

Ref<Sprite> OversizeSprite_Dll::mainSprite() const {
    if (sprites.empty() || !sprites.front()) return nullptr;
    return sprites.front()->sprite;
}

Ref<Texture> OversizeSprite_Dll::mainTexture() const {
    const Ref<Sprite> main = mainSprite();
    return main ? Ref<Texture>(main->texture()) : nullptr;
}

Ref<Texture> OversizeSprite_Dll::alphaTexture() const {
    const Ref<Sprite> main = mainSprite();
    return main ? Ref<Texture>(main->alphaTexture()) : nullptr;
}

void OversizeImage_Dll::setSprites(Ref<OversizeSprite_Dll> sprites) {
    if (_sprites ? _sprites == sprites : !sprites) return;
    _sprites = sprites;
    // Size, textures and quads all depend on the collection, so layout, material and mesh are all
    // marked.
    SetAllDirty();
}

Ref<Material> OversizeImage_Dll::material() const { return ImageCore::SpriteMaterial(*this, sprite()); }

Ref<Texture> OversizeImage_Dll::mainTexture() const {
    const Ref<Sprite> main = sprite();
    return main ? Ref<Texture>(main->texture()) : Ref<Texture>(PixelTexture::White());
}

void OversizeImage_Dll::UpdateMaterial() {
    MaskableGraphic::UpdateMaterial();
    const Ref<Sprite> main = sprite();
    // Set after the base update, and to null when there is no first sprite, so that the alpha
    // texture of an earlier picture does not stay behind.
    canvasRenderer()->alphaTexture = main ? Ref<Texture>(main->alphaTexture()) : nullptr;
}

float OversizeImage_Dll::pixelsPerUnit() const {
    const Ref<Sprite> main = sprite();
    const float spritePixels = main ? main->pixelsPerUnit() : 100;
    const Ref<Canvas> owner = canvas();
    // Sprite density over canvas density: 200 against 100 gives 2, so a picture 2048 pixels wide
    // prefers a width of 1024.
    return spritePixels / (owner ? owner->referencePixelsPerUnit() : 100);
}

float OversizeImage_Dll::preferredWidth() const { return _sprites ? _sprites->textureSize.x / pixelsPerUnit() : 0; }

float OversizeImage_Dll::preferredHeight() const { return _sprites ? _sprites->textureSize.y / pixelsPerUnit() : 0; }

bool OversizeImage_Dll::AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const {
    // Only asks whether the screen point can be projected for this rectangle; the tiles and the
    // render mask play no part.
    return ScreenToWorld(*rectTransform(), screenPoint, camera).has_value();
}

void OversizeImage_Dll::SetFieldValue(std::string key) {
    const Ref<LangOversizeImage_Dll> lang = host().GetComponent<LangOversizeImage_Dll>();
    if (!lang) throw InvalidOperationError("OversizeImage.SetValue is Obsolute");
    lang->SetValue(std::move(key));
}

Rect OversizeImage_Dll::TargetRect(Vector2 size) const {
    Rect target = GetPixelAdjustedRect();
    // Written as a negated "greater than zero" so that a NaN size also falls back to the unfitted
    // rectangle.
    if (!_preserveAspect || !(size.x * size.x + size.y * size.y > 0)) return target;
    return SpriteMesh::FitToAspect(target, size, rectTransform()->pivot());
}

void OversizeImage_Dll::FillMesh(VertexStream& stream) {
    stream.Clear();
    if (!_sprites) return;
    const Vector2 size = _sprites->textureSize;
    // Tiles are placed as shares of the picture's size: without one they have no place.
    if (!(std::isfinite(size.x) && std::isfinite(size.y) && size.x != 0 && size.y != 0)) return;
    const Rect target = TargetRect(size);
    const Color32 color32(color());
    // Unsigned, so the shifts below bring in zeros. The default -1 becomes all ones and draws
    // every tile; tile 33 shares bit 1 with tile 1.
    const auto mask = static_cast<uint32_t>(_renderMask);
    const std::vector<std::shared_ptr<OversizeSprite_Dll::Info>>& tiles = _sprites->sprites;
    int64_t drawn = 0;
    // Counts null entries too, so this is an upper bound on the quads, checked before the first
    // one is added.
    for (size_t i = 0; i < tiles.size(); ++i) drawn += (mask >> (i % 32)) & 1u;
    RequireRoomForQuads(drawn);
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (((mask >> (i % 32)) & 1u) == 0 || !tiles[i]) continue;
        const OversizeSprite_Dll::Info& tile = *tiles[i];
        const Vector4 trim = tile.sprite ? tile.sprite->padding() : Vector4();
        const Vector4 uv = tile.sprite ? tile.sprite->outerUv() : Vector4();
        const float left = tile.rect.x + trim.x;
        // Tile rows count down from the top, the canvas counts up from the bottom. In a 1000 by
        // 800 picture, an untrimmed 500 by 300 tile at (0, 0) gets bottom = 800 - 0 - 300 = 500
        // and top = 0, so it spans 0.625 to 1 of the target's height. The trim values move each
        // edge inwards.
        const float bottom = (size.y - tile.rect.y - tile.rect.height) + trim.y;
        const float right = size.x - (tile.rect.x + tile.rect.width) + trim.z;
        const float top = tile.rect.y + trim.w;
        const Vector2 min{target.x + target.width * left / size.x, target.y + target.height * bottom / size.y};
        const Vector2 max{target.x + target.width * (size.x - right) / size.x,
                          target.y + target.height * (size.y - top) / size.y};
        // Lower left, upper left, upper right, lower right; triangles (0, 1, 2) and (2, 3, 0).
        ImageCore::AddQuad(stream, min, max, color32, {uv.x, uv.y}, {uv.z, uv.w});
    }
}

Ref<Mesh> ImageMesh_Dll::mesh() {
    // Later changes to the lists do not reach a mesh that is already built.
    if (_mesh) return _mesh;
    if (uvs.size() != vertices.size()) {
        throw ArgumentError(
            fmt::format("{} has {} texture coordinates for {} vertices", name(), uvs.size(), vertices.size()));
    }
    for (const int32_t index : indices) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            throw ArgumentOutOfRangeError("indices", fmt::format("{} has no vertex {}", name(), index));
        }
    }
    if (indices.size() % 3 != 0) {
        throw ArgumentError(fmt::format("{} has {} indices, not whole triangles", name(), indices.size()));
    }
    // Created only after all checks pass, so a throw leaves _mesh empty and the next call checks
    // the lists again.
    const Ref<Mesh> built = Create<Mesh>();
    built->setName(fmt::format("__ImageMesh_{0}__", name()));
    built->SetVertices(vertices);
    built->SetUvs(0, uvs);
    built->SetTriangles(indices);
    _mesh = built;
    return _mesh;
}

void ImageMesh_Dll::Dismantle() {
    DestroyImmediate(_mesh);
    _mesh = nullptr;
}

}  // namespace keln
