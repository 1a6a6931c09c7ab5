#include "framework/assets/catalogue/asset_type.h"

#include <array>

namespace keln {

std::string AssetTypeName(AssetType type) {
    static constexpr std::array<std::string_view, 24> names = {
        "Bundle", "Audio",  "Texture",     "Fbx",     "Material", "Animation", "Animator",    "Prefab",
        "Scene",  "Shader", "EngineAsset", "Machine", "Tree",     "Diagram",   "Lang",        "Sprite",
        "Icon",   "Font",   "Video",       "Lua",     "RawVideo", "Buffer",    "SpriteAtlas", "Hotfix"};
    const auto value = static_cast<int32_t>(type);
    if (value >= 0 && value < static_cast<int32_t>(names.size())) return std::string(names[static_cast<size_t>(value)]);
    return std::to_string(value);
}

std::string_view AssetStorgeName(AssetStorge storge) {
    switch (storge) {
        case AssetStorge::Stream:
            return "Stream";
        case AssetStorge::Persist:
            return "Persist";
        case AssetStorge::Remote:
            return "Remote";
    }
    return "?";
}

}  // namespace keln
