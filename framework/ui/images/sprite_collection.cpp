/*
 * Finds sprites in a stored list by key or position and works out where a sprite lies in its
 * texture. SpriteInfo keeps its corner coordinates together with the texture they were made for,
 * while the collection searches its list afresh on each call.
 */
#include "framework/ui/images/sprite_collection.h"

namespace keln {

const std::array<Vector2, 4>& SpriteInfo::uv() {
    const Ref<Texture> texture = sprite ? Ref<Texture>(sprite->texture()) : Ref<Texture>();
    // The optional tells "never computed" from a result of zeros. Only a change of texture renews
    // the corners; another sprite on the same texture keeps the old ones.
    if (!_uvData || texture != _runtimeTexture) {
        _runtimeTexture = texture;
        CalcSpriteUV(sprite, _uvData.emplace());
    }
    return *_uvData;
}

void SpriteInfo::CalcSpriteUV(Ref<Sprite> sprite, std::array<Vector2, 4>& uv) {
    uv.fill(Vector2());
    const Ref<PixelTexture> texture = sprite ? sprite->texture() : nullptr;
    if (!texture) return;
    const Rect area = sprite->textureRect();
    const Vector2 size = texture->size();
    const float left = area.x / size.x, right = area.xMax() / size.x;
    const float bottom = area.y / size.y, top = area.yMax() / size.y;
    // An area from 64 to 128 in a texture 256 wide gives 0.25 and 0.5.
    uv = {Vector2(left, top), Vector2(right, top), Vector2(right, bottom), Vector2(left, bottom)};
}

bool SpriteCollection_Dll::TryGetInfo(std::string_view key, std::shared_ptr<SpriteInfo>& info) const {
    for (const std::shared_ptr<SpriteInfo>& entry : sprites) {
        if (entry && entry->key == key) {
            info = entry;
            return true;
        }
    }
    info = nullptr;
    return false;
}

std::shared_ptr<SpriteInfo> SpriteCollection_Dll::GetInfoByIndex(int32_t index) const {
    // The sign is tested first, since a negative index would turn into a huge unsigned one.
    if (index < 0 || static_cast<size_t>(index) >= sprites.size()) return nullptr;
    return sprites[static_cast<size_t>(index)];
}

Ref<Sprite> SpriteCollection_Dll::firstSprite() const {
    return !sprites.empty() && sprites.front() ? sprites.front()->sprite : Ref<Sprite>();
}

Ref<Texture> SpriteCollection_Dll::mainTexture() const {
    const Ref<Sprite> first = firstSprite();
    return first ? Ref<Texture>(first->texture()) : Ref<Texture>();
}

Ref<Texture> SpriteCollection_Dll::alphaTexture() const {
    const Ref<Sprite> first = firstSprite();
    return first ? Ref<Texture>(first->alphaTexture()) : Ref<Texture>();
}

}  // namespace keln
