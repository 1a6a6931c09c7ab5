#pragma once

#include <string_view>

#include "platform/graphics/texture.h"
#include "platform/math/rect.h"

namespace platform {

/// Where a sprite lies in its texture, and how it is laid out. Lengths are in texture pixels; four sides are in the
/// order left, bottom, right, top.
struct SpriteLayout {
    /// The pixels that the texture holds of it.
    Rect textureRect{};
    /// As a fraction of the whole picture.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    /// The margins that are not stretched, from the edges of the whole picture.
    Vector4 border{};
    /// The transparent margins that packing cut away.
    Vector4 padding{};
    /// It shares its texture with other sprites of an atlas.
    bool packed = false;
};

/// A picture cut from a texture, which it does not own. It never changes. Main thread only.
class Sprite final : public Object {
public:
    /// Throws `ArgumentError` when the layout does not fit the texture. `alphaTexture` holds the alpha of a texture
    /// that has none, at the same coordinates.
    Sprite(Ref<PixelTexture> texture, const SpriteLayout& layout, Ref<PixelTexture> alphaTexture = {});
    /// The whole texture.
    explicit Sprite(Ref<PixelTexture> texture);

    Ref<PixelTexture> texture() const { return texture_; }
    Ref<PixelTexture> alphaTexture() const { return alphaTexture_; }

    /// The whole picture, with its padding.
    Rect rect() const;
    Rect textureRect() const { return layout_.textureRect; }
    /// In pixels from the lower left corner of `rect`.
    Vector2 pivot() const { return Scale(layout_.pivot, rect().size()); }
    float pixelsPerUnit() const { return layout_.pixelsPerUnit; }
    Vector4 border() const { return layout_.border; }
    Vector4 padding() const { return layout_.padding; }
    bool packed() const { return layout_.packed; }
    /// The size at which opposite borders meet.
    Vector2 minSize() const { return {border().x + border().z, border().y + border().w}; }

    /// Texture coordinates as (least u, least v, greatest u, greatest v): of all its pixels, and of those inside the
    /// border.
    Vector4 outerUv() const;
    Vector4 innerUv() const;

private:
    Vector4 ToUv(Vector2 min, Vector2 max) const;

    Ref<PixelTexture> texture_;
    Ref<PixelTexture> alphaTexture_;
    /// Kept so that the coordinates outlast the texture.
    Vector2 textureSize_;
    SpriteLayout layout_;
};

/// Sprites that were packed together, by name. It does not own them. Main thread only.
class SpriteAtlas final : public Object {
public:
    /// The first live one of that name, or null.
    Ref<Sprite> GetSprite(std::string_view name) const;

    std::vector<Ref<Sprite>> sprites;
};

}  // namespace platform
