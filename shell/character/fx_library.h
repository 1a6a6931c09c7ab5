#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/content/text_asset.h"
#include "platform/core/text.h"
#include "platform/graphics/texture.h"
#include "platform/media/audio_clip.h"
#include "platform/scene/data_object.h"

namespace shell {

using namespace platform;

/// The effects index: named JSON texts, textures and sounds, loaded once from the resources. Names compare without
/// regard to case; the maps are built on the first look-up and not rebuilt when the entries change. Main thread only.
class GVFxLibrary final : public DataObject {
public:
    struct JsonEntry {
        std::string name;
        Ref<TextAsset> asset;
    };
    struct TextureEntry {
        std::string name;
        Ref<platform::Texture> asset;
    };
    struct SoundEntry {
        std::string name;
        Ref<AudioClip> asset;
    };

    static constexpr std::string_view kResourcePath = "Grimvale/GVFxLibrary";

    std::vector<JsonEntry> jsons;
    std::vector<TextureEntry> textures;
    std::vector<SoundEntry> sounds;

    /// Loaded on first use, and again once it has been unloaded. None when the resources lack it.
    static Ref<GVFxLibrary> Instance();
    static Ref<TextAsset> Json(const std::string& name);
    static Ref<platform::Texture> Texture(const std::string& name);
    static Ref<AudioClip> Sound(const std::string& name);
    /// Once, at a world position; nothing for a name that is not there.
    static void PlaySound(const std::string& name, Vector3 position, float volume = 0.7f);

private:
    template <class T>
    using ByName = std::map<std::string, Ref<T>, LessIgnoreCase>;

    void BuildMaps();

    bool built_ = false;
    ByName<TextAsset> _jsons;
    ByName<platform::Texture> _textures;
    ByName<AudioClip> _sounds;
};

}  // namespace shell
