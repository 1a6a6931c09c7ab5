#include "framework/entity/scene/lightmap_bake.h"

#include <algorithm>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/core/scope_exit.h"

namespace keln {
namespace {

std::shared_ptr<CoroutineTask>& Pending() {
    static std::shared_ptr<CoroutineTask> pending;
    return pending;
}

void Merge() {
    const std::vector<Ref<LightmapBake_Dll>> pieces = AllActiveComponents<LightmapBake_Dll>();
    std::vector<Ref<Texture>> merged;
    for (const Ref<LightmapBake_Dll>& piece : pieces) {
        for (const Ref<Texture>& lightmap : piece->_lightmaps) {
            // A texture that is gone takes no entry, or every entry after it would be shifted by one.
            if (!lightmap) continue;
            if (std::find(merged.begin(), merged.end(), lightmap) == merged.end()) merged.push_back(lightmap);
        }
    }
    Lightmaps::list() = merged;
    for (const Ref<LightmapBake_Dll>& piece : pieces) {
        for (const LightmapBake_Dll::LightInfo& info : piece->_lightInfos) {
            if (!info.renderer) continue;
            const auto found = std::find(merged.begin(), merged.end(), info._lightmap);
            info.renderer->lightmapIndex =
                found == merged.end() || !info._lightmap ? -1 : static_cast<int32_t>(found - merged.begin());
        }
    }
}

Routine MergeNextPass() {
    // The first step comes from the request itself; the merge waits for the task runner's next pass.
    co_yield Wait::Frame();
    const ScopeExit done([] { Pending() = nullptr; });
    try {
        Merge();
    } catch (const std::exception& e) {
        GlobalLogger::Error(e);
    }
}

}  // namespace

void LightmapBake_Dll::OnWake() {
    for (LightInfo& info : _lightInfos) {
        if (info.lightmapIndex >= 0 && info.lightmapIndex < numLightmaps()) {
            info._lightmap = _lightmaps[static_cast<size_t>(info.lightmapIndex)];
        }
    }
}

void LightmapBake_Dll::UpdateLightmapSetting() {
    // A task that was cancelled from outside never clears the marker itself.
    if (Pending() && !Pending()->isDone()) return;
    Pending() = CoroutineTask::StartCoroutine(MergeNextPass(), LifeMode::LongLife);
}

std::shared_ptr<CoroutineTask> LightmapBake_Dll::delay() { return Pending(); }

}  // namespace keln
