#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "framework/assets/catalogue/asset_type.h"
#include "platform/graphics/texture.h"
#include "platform/scene/data_object.h"

namespace keln {

/// The catalogue kind of an engine object type.
namespace AssetTypeUtils {
namespace detail {
/// The kinds of the engine's own types: templates, sprites, clips, sounds, materials, shaders, fonts, meshes,
/// textures and data objects.
std::optional<AssetType> Listed(std::type_index type);
[[noreturn]] void ThrowUnsupported(const std::type_info& type);
}  // namespace detail

/// Throws `ArgumentError` "<T> {name} is not supportable" for a type of no kind.
template <class T>
AssetType GetType() {
    // The engine's own types are looked up first: here animation clips are data objects too, and must stay clips.
    if (const auto listed = detail::Listed(typeid(T))) return *listed;
    if constexpr (std::is_base_of_v<DataObject, T>) return AssetType::EngineAsset;
    if constexpr (std::is_base_of_v<Texture, T>) return AssetType::Texture;
    detail::ThrowUnsupported(typeid(T));
}
}  // namespace AssetTypeUtils

}  // namespace keln
