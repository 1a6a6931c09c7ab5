/*
 * Collects invalidation flags and redraws for them together, one frame later or at once through
 * ValidateNow. Both ways end in DrawAndClear, which calls Draw and then empties the flags and the
 * pending handle. Children live under a container object made on demand, and disabling or
 * destroying the component returns them to the pool and stops its routines.
 */
#include "framework/entity/scene/asset_behavior_core.h"

#include <fmt/format.h>

#include "framework/assets/diagnostics/memory_resource_print.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/core/scope_exit.h"
#include "platform/core/text.h"

namespace keln {

Ref<Transform> AssetBehaviorCore::container() {
    // A container that was moved under another parent is forgotten, and a new one is made.
    if (_container && _container->parent() != transform()) _container = nullptr;
    if (!_container) {
        const Ref<SceneObject> made =
            SceneObject::Create(fmt::format("__{0}_PREFAB_CONTAINER__", ToUpper(sceneObject()->name())), transform());
        _container = made->transform();
    }
    return _container;
}

void AssetBehaviorCore::Invalidate(InvalidateType property, bool callLater) {
    _invalidCache.Add(property);
    // The flag is kept even when no redraw is started. A set `_delayer` means one is already
    // pending, so several calls in a frame share one Draw.
    if (!callLater || _destroyed || _delayer || !sceneObject()->activeInHierarchy() || !isActiveAndEnabled()) return;
    _delayer = StartRoutine(DrawNextFrame());
}

Routine AssetBehaviorCore::DrawNextFrame() {
    co_yield Wait::Frame();
    DrawAndClear();
}

void AssetBehaviorCore::DrawAndClear() {
    // Flags that Draw adds for itself are dropped with the rest.
    const ScopeExit clear([this] {
        _invalidCache.Clear();
        _delayer = {};
    });
    try {
        Draw();
    } catch (const std::exception& e) {
        GlobalLogger::Error(e, this);
    }
}

void AssetBehaviorCore::ValidateNow() {
    // Otherwise the pending routine would draw again next frame.
    if (_delayer) _delayer.Stop();
    _delayer = {};
    DrawAndClear();
}

void AssetBehaviorCore::StopCoroutine(const std::shared_ptr<CoroutineTask>& handle) {
    if (handle) handle->Cancel();
}

void AssetBehaviorCore::ClearChildren() {
    if (!_container) return;
    for (int32_t cleared = 0; cleared < kMaxClearedChildren && _container->childCount() > 0; ++cleared) {
        const Ref<Transform> child = _container->GetChild(0);
        // Detaching brings the next child to index 0.
        child->SetParent(nullptr);
        SceneObjectPool::Back(child->sceneObject(), this);
    }
}

void AssetBehaviorCore::OnEnable() {
    container();
    Invalidate(InvalidateType::All, true);
}

void AssetBehaviorCore::OnDisable() { LetGo(fmt::format("{0}{1} on_disable", sceneObject()->name(), ToString())); }

void AssetBehaviorCore::OnDestroy() {
    _destroyed = true;
    LetGo(fmt::format("{0}{1} on_destory", sceneObject()->name(), ToString()));
}

void AssetBehaviorCore::LetGo(const std::string& line) {
    MemoryResourcePrint::PrintUnloadingElement(line, this);
    ClearChildren();
    StopAllRoutines();
    // A handle left here could make the next Invalidate take a stopped redraw for a pending one.
    _delayer = {};
}

}  // namespace keln
