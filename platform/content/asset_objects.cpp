/*
 * Finds and destroys the objects made from one entry. Several may share a name, so a search goes
 * through all of that name in the order they were added and picks by type.
 */
#include "platform/content/asset_objects.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/error.h"
#include "platform/reflect/type.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

Ref<Object> SelfOrComponent(Ref<Object> object, const Type& type) {
    if (!object) return nullptr;
    if (type.FromObject(*object)) return object;
    if (const Ref<SceneObject> host = object.As<SceneObject>()) {
        for (const Ref<Component> component : host->GetComponents<Component>()) {
            if (type.FromObject(*component)) return component;
        }
    }
    return nullptr;
}

}  // namespace

Ref<Object> AssetObjects::Find(std::string_view name, const Type& type) const {
    Ref<Object> found;
    for (auto [named, end] = objects_.equal_range(name); named != end; ++named) {
        const Ref<Object> match = SelfOrComponent(named->second, type);
        if (!match) continue;
        if (name.empty()) return match;
        // A sprite and a texture may both be called "sword", since the type tells them apart; two
        // sprites may not. The same object met twice is no conflict.
        if (found && found != match) throw FormatError(fmt::format("More than one {} is named {}", type.name(), name));
        found = match;
    }
    return found;
}

// A destroyed object leaves a null reference behind. A lost main object counts whatever name is
// asked for.
bool AssetObjects::HasLost(std::string_view name) const {
    const auto anyDestroyed = [&](std::string_view key) {
        const auto [first, last] = objects_.equal_range(key);
        return std::any_of(first, last, [](const auto& named) { return !named.second; });
    };
    return anyDestroyed("") || anyDestroyed(name);
}

void AssetObjects::DestroyAll() {
    // The map is emptied first, so nothing that runs during the destruction finds these objects
    // here.
    for (const auto& [name, object] : std::exchange(objects_, {})) DestroyImmediate(object);
}

}  // namespace platform
