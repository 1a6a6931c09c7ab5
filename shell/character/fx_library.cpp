/*
 * Answers look-ups of effect assets by name from a single library held for the whole program. Each
 * static look-up goes through Instance, gives null when there is no library, and builds the name
 * maps before it searches them, so callers need no set-up call.
 */
#include "shell/character/fx_library.h"

#include "platform/content/resources.h"
#include "platform/media/audio_source.h"

namespace shell {
namespace {

Ref<GVFxLibrary>& Loaded() {
    static Ref<GVFxLibrary> instance;
    return instance;
}

template <class Map, class Entries>
void Fill(Map& map, const Entries& entries) {
    // The first entry of a name wins.
    for (const auto& entry : entries) map.try_emplace(entry.name, entry.asset);
}

// A name that is not there and an entry whose asset is null both give an empty reference.
template <class Map>
auto Lookup(const Map& map, const std::string& name) -> typename Map::mapped_type {
    const auto found = map.find(name);
    return found == map.end() ? typename Map::mapped_type() : found->second;
}

}  // namespace

Ref<GVFxLibrary> GVFxLibrary::Instance() {
    Ref<GVFxLibrary>& instance = Loaded();
    // A load that gives nothing is not remembered, so the next call tries the resources again.
    if (!instance) instance = Resources::Load<GVFxLibrary>(kResourcePath);
    return instance;
}

void GVFxLibrary::BuildMaps() {
    // The flag belongs to the library object, so a newly loaded library builds its own maps.
    if (built_) return;
    built_ = true;
    Fill(_jsons, jsons);
    Fill(_textures, textures);
    Fill(_sounds, sounds);
}

Ref<TextAsset> GVFxLibrary::Json(const std::string& name) {
    const Ref<GVFxLibrary> library = Instance();
    if (!library) return nullptr;
    library->BuildMaps();
    return Lookup(library->_jsons, name);
}

Ref<platform::Texture> GVFxLibrary::Texture(const std::string& name) {
    const Ref<GVFxLibrary> library = Instance();
    if (!library || name.empty()) return nullptr;
    library->BuildMaps();
    return Lookup(library->_textures, name);
}

Ref<AudioClip> GVFxLibrary::Sound(const std::string& name) {
    const Ref<GVFxLibrary> library = Instance();
    if (!library) return nullptr;
    library->BuildMaps();
    return Lookup(library->_sounds, name);
}

void GVFxLibrary::PlaySound(const std::string& name, Vector3 position, float volume) {
    const Ref<AudioClip> clip = Sound(name);
    if (clip) AudioSource::PlayClipAtPoint(clip, position, volume);
}

}  // namespace shell
