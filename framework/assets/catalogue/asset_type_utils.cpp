/*
 * Maps a C++ type to its catalogue kind by exact type identity, and words the error for a type of
 * no kind. `GetType` asks `Listed` first, then tries the base classes `DataObject` and `Texture`,
 * and reaches `ThrowUnsupported` only when all of that fails.
 */
#include "framework/assets/catalogue/asset_type_utils.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "platform/animation/animation_clip.h"
#include "platform/core/error.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/shader.h"
#include "platform/graphics/sprite.h"
#include "platform/media/audio_clip.h"
#include "platform/scene/scene_object.h"
#include "platform/text/font.h"

namespace keln::AssetTypeUtils::detail {

std::optional<AssetType> Listed(std::type_index type) {
    // Built on the first call and shared by later ones. The match is exact: a class derived from
    // `Sprite` is not found here, and only the base class checks in `GetType` can still place it.
    static const std::unordered_map<std::type_index, AssetType> s_types = {
        {typeid(SceneObject), AssetType::Prefab},
        {typeid(Sprite), AssetType::Sprite},
        {typeid(AnimationClip), AssetType::Animation},
        {typeid(AudioClip), AssetType::Audio},
        {typeid(Material), AssetType::Material},
        {typeid(Shader), AssetType::Shader},
        {typeid(Font), AssetType::Font},
        {typeid(Mesh), AssetType::Fbx},
        {typeid(Texture), AssetType::Texture},
        {typeid(DataObject), AssetType::EngineAsset}};
    const auto found = s_types.find(type);
    if (found == s_types.end()) return std::nullopt;
    return found->second;
}

void ThrowUnsupported(const std::type_info& type) {
    int status = 0;
    // `__cxa_demangle` allocates its result with `malloc`, hence `std::free` as the deleter, which
    // also covers the throw below.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // When demangling fails the raw `type.name()` is used. A demangled `keln::Sprite` ends up as
    // `Sprite` in the message.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The name without its namespaces, as scripts know it.
    if (const size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    throw ArgumentError("<T> " + name + " is not supportable");
}

}  // namespace keln::AssetTypeUtils::detail
