#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/core/ref.h"

namespace keln {

/// Counts the loaded materials, textures and meshes by name and logs what changed since the previous count. Main
/// thread; the previous counts live as long as the process.
namespace MemoryResourcePrint {

/// The counts of one kind, names in the order first met.
struct History {
    std::vector<std::pair<std::string, int32_t>> hash;
    int32_t count = 0;
};

/// Logs the counts and the differences of materials, textures and meshes, in that order.
void Print();
/// Logs the bundles that the long-lived objects' templates need but that may be unloaded, and those kept for ever
/// that none of them needs, from the current catalogue's `Prefab` and `Bundle` sheets.
void PrintSceneObjectPoolUsage();
/// The same for one kind, given its loaded objects' names; `history` becomes the current counts.
void PrintKind(std::string_view typeName, const std::vector<std::string>& names, std::optional<History>& history);
/// Scene asset components call it when they go; it does nothing.
void PrintUnloadingElement(std::string_view message, Ref<Object> context);

}  // namespace MemoryResourcePrint
}  // namespace keln
