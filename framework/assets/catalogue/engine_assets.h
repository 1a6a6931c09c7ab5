#pragma once

#include "framework/assets/catalogue/engine_asset.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/shader.h"
#include "platform/graphics/sprite.h"
#include "platform/graphics/texture.h"
#include "platform/media/audio_clip.h"
#include "platform/scene/data_object.h"
#include "platform/scene/scene_object.h"
#include "platform/text/font.h"

// The records of engine objects that live in bundles, one class per kind.

namespace keln {

#define KELN_ENGINE_ASSET(Class, Object, Kind)                      \
    class Class final : public EngineAsset<Object> {                \
    public:                                                         \
        AssetType type() const override { return AssetType::Kind; } \
    };

KELN_ENGINE_ASSET(Asset_Audio, AudioClip, Audio)
KELN_ENGINE_ASSET(Asset_Texture, Texture, Texture)
KELN_ENGINE_ASSET(Asset_Model, Mesh, Fbx)
KELN_ENGINE_ASSET(Asset_Material, Material, Material)
KELN_ENGINE_ASSET(Asset_Animation, AnimationClip, Animation)
KELN_ENGINE_ASSET(Asset_Animator, Animator, Animator)
KELN_ENGINE_ASSET(Asset_EngineAsset, DataObject, EngineAsset)
KELN_ENGINE_ASSET(Asset_Sprite, Sprite, Sprite)
KELN_ENGINE_ASSET(Asset_Font, Font, Font)
// The engine has no class of its own for video clips.
KELN_ENGINE_ASSET(Asset_RawVideo, Object, RawVideo)
KELN_ENGINE_ASSET(Asset_SpriteAltas, SpriteAtlas, SpriteAtlas)

#undef KELN_ENGINE_ASSET

/// A scene-object template. It stays while a template pool exists under its name.
class Asset_Prefab final : public EngineAsset<SceneObject> {
public:
    AssetType type() const override { return AssetType::Prefab; }
    bool shouldKeepAlive() const override;
};

/// Shaders are compiled in, so one is always there.
class Asset_Shader final : public EngineAsset<Shader> {
public:
    AssetType type() const override { return AssetType::Shader; }
    bool available() const override { return true; }
};

/// A scene in a bundle: scripts open it from the bundle, so the record holds no object.
class Asset_Scene final : public AddressAsset {
public:
    AssetType type() const override { return AssetType::Scene; }
    bool available() const override;
    std::shared_ptr<Asset_Bundle> GetBundle() const { return bundle(); }
    void Destory() override {}
};

}  // namespace keln
