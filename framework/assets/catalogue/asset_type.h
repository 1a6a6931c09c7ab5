#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "framework/runtime/net/file_asset.h"

namespace keln {

/// The kinds of catalogue record, one sheet each. Values are stored in the catalogue file; a value read from a file
/// may be any int32.
enum class AssetType : int32_t {
    Bundle = 0,
    Audio = 1,
    Texture = 2,
    Fbx = 3,
    Material = 4,
    Animation = 5,
    Animator = 6,
    Prefab = 7,
    Scene = 8,
    Shader = 9,
    EngineAsset = 10,
    Machine = 11,
    Tree = 12,
    Diagram = 13,
    Lang = 14,
    Sprite = 15,
    Icon = 16,
    Font = 17,
    Video = 18,
    Lua = 19,
    RawVideo = 20,
    Buffer = 21,
    SpriteAtlas = 22,
    Hotfix = 23,
};

/// Release thresholds: a release at one of them frees the objects whose life mode is at most that value.
enum class AssetLife : int32_t { RemoveImmediatorly = 0, SceneLife = 10, KeepForever = 20 };

/// How scripts are told assets are read; the catalogue only publishes it.
enum class AssetReadMode : int32_t { AssetDataBase = 0, AssetBundle = 1, WebHttp = 2 };

/// The value's name, or its number for a value that names no kind ("24").
std::string AssetTypeName(AssetType type);
std::string_view AssetStorgeName(AssetStorge storge);

}  // namespace keln
