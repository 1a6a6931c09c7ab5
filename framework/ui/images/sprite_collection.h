#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/graphics/sprite.h"
#include "platform/scene/data_object.h"

namespace keln {

/// One entry of a sprite list: a sprite, a rectangle and a key, authored with the list. Main thread only.
class SpriteInfo {
public:
    Ref<Sprite> sprite;
    Rect rect;
    std::string key;

    /// The sprite's corners in its texture, as fractions of the texture: left top, right top, right bottom, left
    /// bottom. Worked out again when the sprite's texture is another than last time.
    const std::array<Vector2, 4>& uv();

    /// All four are zero without a sprite or texture.
    static void CalcSpriteUV(Ref<Sprite> sprite, std::array<Vector2, 4>& uv);

private:
    friend struct UiImageRegistration;

    std::optional<std::array<Vector2, 4>> _uvData;
    Ref<Texture> _runtimeTexture;
};

/// A stored list of sprites, for the widgets that animate frames or draw glyphs from it. Script code derives the asset
/// class. Main thread only.
class SpriteCollection_Dll : public DataObject {
public:
    std::vector<std::shared_ptr<SpriteInfo>> sprites;
    /// Frames a second, where it is played.
    int32_t frameRate = 0;

    /// The first entry whose key is `key`, compared byte for byte.
    bool TryGetInfo(std::string_view key, std::shared_ptr<SpriteInfo>& info) const;
    /// Null outside the list.
    std::shared_ptr<SpriteInfo> GetInfoByIndex(int32_t index) const;

    /// The first entry's sprite's textures; null for an empty list.
    Ref<Texture> mainTexture() const;
    Ref<Texture> alphaTexture() const;

protected:
    SpriteCollection_Dll() = default;

private:
    Ref<Sprite> firstSprite() const;
};

}  // namespace keln
