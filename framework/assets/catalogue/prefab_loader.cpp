/*
 * Turns an address or guid into a prefab path, then polls the record's load task once a frame and
 * takes its object. The public calls hand a shared handle of the loader to Resolve, which stops at
 * an empty result and otherwise awaits Await.
 */
#include "framework/assets/catalogue/prefab_loader.h"

#include <fmt/core.h>

#include "framework/assets/catalogue/asset_utils.h"
#include "framework/foundation/runtime/global_logger.h"

namespace keln {

Routine PrefabLoader::Load(std::string def, AssetLife life) {
    // lock() gives null for a loader that no shared_ptr owns, where shared_from_this() would
    // throw.
    return Resolve(weak_from_this().lock(), std::move(def), life, false);
}
Routine PrefabLoader::Load(HashCode def, AssetLife life) { return Resolve(weak_from_this().lock(), def, life, false); }
Routine PrefabLoader::Read(std::string def, AssetLife life) {
    return Resolve(weak_from_this().lock(), std::move(def), life, true);
}
Routine PrefabLoader::Read(HashCode def, AssetLife life) { return Resolve(weak_from_this().lock(), def, life, true); }

bool PrefabLoader::Resolved(bool found, const std::string& failure) {
    if (!found && warn) GlobalLogger::Error(failure);
    return found;
}

// `keep` holds a shared loader for as long as its routine runs.
Routine PrefabLoader::Resolve([[maybe_unused]] std::shared_ptr<PrefabLoader> keep, std::string def, AssetLife life,
                              bool reading) {
    // `def` is a by-value parameter, so the coroutine frame owns the text however long the
    // caller's string lasts.
    if (!Resolved(AssetUtils::AddressToPath(AssetType::Prefab, def, file), def + " is not prefab")) co_return;
    co_await Await(life, reading);
}

Routine PrefabLoader::Resolve([[maybe_unused]] std::shared_ptr<PrefabLoader> keep, HashCode def, AssetLife life,
                              bool reading) {
    file = AssetUtils::GUIDToPath(AssetType::Prefab, def);
    if (!Resolved(!file.empty(), fmt::format("{} is not prefab", def.ToString()))) co_return;
    co_await Await(life, reading);
}

Routine PrefabLoader::Await(AssetLife life, bool reading) {
    const auto task = reading ? AssetUtils::Read<SceneObject>(file, life) : AssetUtils::Load<SceneObject>(file, life);
    while (!task->isDone()) co_yield Wait::Frame();
    // A finished task may carry no object, so success is judged by the object and not by the
    // task's error flag.
    prefab = task->asset();
    if (!prefab && warn) {
        GlobalLogger::Error(reading ? "prefab [" + file + "] internal_reader fail"
                                    : fmt::format("prefab load error at {}", file));
    }
}

}  // namespace keln
