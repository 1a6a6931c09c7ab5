/*
 * Checks a sprite's layout against its texture once, on construction, and afterwards derives
 * rectangles and texture coordinates from the stored layout and texture size alone. Both sets of
 * coordinates are found in pixels first and then scaled by `ToUv`. The atlas finds a sprite by
 * walking its list.
 */
#include "platform/graphics/sprite.h"

#include <fmt/core.h>

#include "platform/core/error.h"

namespace platform {
namespace {

// NaN fails the comparisons, while an infinite side passes them and is caught by the sum of
// squares.
bool AreMargins(Vector4 sides) {
    return sides.x >= 0 && sides.y >= 0 && sides.z >= 0 && sides.w >= 0 && std::isfinite(sides.sqrMagnitude());
}

/// Each test is written so that NaN fails it.
void Validate(const SpriteLayout& layout, Vector2 textureSize) {
    const Rect area = layout.textureRect;
    // An empty area passes, and so does one that reaches the texture's far edges exactly.
    if (!(area.x >= 0 && area.y >= 0 && area.width >= 0 && area.height >= 0 && area.xMax() <= textureSize.x &&
          area.yMax() <= textureSize.y)) {
        throw ArgumentError(fmt::format("A sprite of size {} at {} does not lie within a texture of size {}",
                                        ToString(area.size()), ToString(area.min()), ToString(textureSize)));
    }
    if (!(layout.pixelsPerUnit > 0)) throw ArgumentError("A sprite's pixels per unit must be above 0");
    if (!AreMargins(layout.border) || !AreMargins(layout.padding)) {
        throw ArgumentError("A sprite's border and padding cannot be negative");
    }
}

}  // namespace

Sprite::Sprite(Ref<PixelTexture> texture, const SpriteLayout& layout, Ref<PixelTexture> alphaTexture)
    : texture_(texture), alphaTexture_(alphaTexture), textureSize_(texture->size()), layout_(layout) {
    Validate(layout, textureSize_);
}

Sprite::Sprite(Ref<PixelTexture> texture) : Sprite(texture, {.textureRect = {Vector2::kZero, texture->size()}}) {}

// Grows the stored area by the padding: an area at (10, 10) of 20 by 30 with padding 2, 3, 4, 5
// gives (8, 7) of 26 by 38. The result may reach outside the texture, even to negative
// coordinates.
Rect Sprite::rect() const {
    const Rect area = textureRect();
    const Vector4 cut = padding();
    return {area.x - cut.x, area.y - cut.y, area.width + cut.x + cut.z, area.height + cut.y + cut.w};
}

Vector4 Sprite::outerUv() const { return ToUv(textureRect().min(), textureRect().max()); }

Vector4 Sprite::innerUv() const {
    // A border may be narrower than the padding, beyond which lie a neighbour's pixels.
    const Rect area = textureRect();
    // With stored pixels from x = 10, left padding 4 and left border 2, the border ends at 10 - 4
    // + 2 = 8, which is clamped to 10.
    const auto within = [&](float x, float y) {
        return Vector2(Clamp(x, area.x, area.xMax()), Clamp(y, area.y, area.yMax()));
    };
    const Rect whole = rect();
    return ToUv(within(whole.x + border().x, whole.y + border().y),
                within(whole.xMax() - border().z, whole.yMax() - border().w));
}

Vector4 Sprite::ToUv(Vector2 min, Vector2 max) const {
    return {min.x / textureSize_.x, min.y / textureSize_.y, max.x / textureSize_.x, max.y / textureSize_.y};
}

Ref<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    for (const Ref<Sprite> sprite : sprites) {
        // The reference is tested first because a sprite in the list may have been destroyed.
        if (sprite && sprite->name() == name) return sprite;
    }
    return {};
}

}  // namespace platform
