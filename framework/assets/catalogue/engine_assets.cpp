/*
 * Keeps a prefab's load task while the scene-object pool contains its template, and treats a scene
 * as available when its bundle is there and available itself.
 */
#include "framework/assets/catalogue/engine_assets.h"

#include <fmt/core.h>

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/foundation/runtime/scene_object_pool.h"
#include "platform/core/log.h"

namespace keln {

bool Asset_Prefab::shouldKeepAlive() const {
    const bool keep = SceneObjectPool::Contains(nativeAsset);
    if (nativeAsset && nativeAsset->name() == "CommonSpace3D_0") {
        Log::Info(fmt::format("{} keep : {}", nativeAsset->name(), keep));
    }
    return keep;
}

bool Asset_Scene::available() const {
    const auto held = bundle();
    return held && held->available();
}

}  // namespace keln
