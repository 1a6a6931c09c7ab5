#pragma once

#include <memory>
#include <string>

#include "framework/assets/catalogue/asset_type.h"
#include "framework/foundation/math/hash_code.h"
#include "platform/core/routine.h"
#include "platform/scene/scene_object.h"

namespace keln {

/// Fetches one scene-object template for a caller that steps a routine once per frame until it ends, then reads
/// `prefab` or `error`. It resolves a short address or a guid through the asset facade and waits for the template's
/// load task, which belongs to the template's record: the loader pins nothing itself. One request at a time; a new
/// one overwrites `file` and, when it ends, `prefab`. A loader held by a `shared_ptr` stays alive while its routine
/// runs; any other must outlive it. Main thread.
class PrefabLoader : public std::enable_shared_from_this<PrefabLoader> {
public:
    /// Failures are logged only when `warn` is set.
    PrefabLoader() = default;
    explicit PrefabLoader(bool warn) : warn(warn) {}

    Ref<SceneObject> prefab;
    bool warn = false;
    /// The catalogue path that the address or guid resolved to.
    std::string file;

    /// True while `prefab` is not a live object.
    bool error() const { return !prefab; }

    /// The template's load task, by address ("Assets/" paths are taken as they are) or guid.
    Routine Load(std::string def, AssetLife life);
    Routine Load(HashCode def, AssetLife life);
    /// The same with the reading task, which takes the template at once when its bundles are local.
    Routine Read(std::string def, AssetLife life);
    Routine Read(HashCode def, AssetLife life);

private:
    /// False, logging `failure` when warned, when nothing was found.
    bool Resolved(bool found, const std::string& failure);
    Routine Resolve(std::shared_ptr<PrefabLoader> keep, std::string def, AssetLife life, bool reading);
    Routine Resolve(std::shared_ptr<PrefabLoader> keep, HashCode def, AssetLife life, bool reading);
    Routine Await(AssetLife life, bool reading);
};

}  // namespace keln
