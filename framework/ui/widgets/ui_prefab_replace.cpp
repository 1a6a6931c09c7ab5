#include "framework/ui/widgets/ui_prefab_replace.h"

#include <fmt/format.h>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "platform/canvas/rect_transform.h"

namespace keln {

void UIPrefabReplace_Dll::setSkinIndex(int32_t index) {
    if (_skinIndex == index) return;
    _skinIndex = index;
    _dirty = true;
    Redraw();
}

Ref<SceneObject> UIPrefabReplace_Dll::current() const {
    if (_skinIndex < 0 || static_cast<size_t>(_skinIndex) >= skinList.size()) return {};
    return skinList[static_cast<size_t>(_skinIndex)];
}

void UIPrefabReplace_Dll::Redraw() {
    if (!_dirty) return;
    _dirty = false;
    if (const Ref<SceneObject> shown = std::exchange(_instance, {})) {
        SceneObjectPool::Back(shown);
        // The engine's own immediate destruction: a deferred one would leave the skin alive in its pool until the end
        // of the frame, and the next `Get` of that template would hand it out again.
        if (shown) DestroyImmediate(shown);
    }
    const Ref<SceneObject> skin = current();
    if (!skin) {
        GlobalLogger::Warn(fmt::format("[{1}]{0}.skin is null", ToString(), SceneObjectUtils::GetFullPath(transform())),
                           this);
        return;
    }
    const Ref<SceneObject> shown = SceneObjectPool::Get(skin, LifeMode::SceneLife);
    if (!shown) return;
    shown->hideFlags = static_cast<HideFlags>(SceneObjectUtils::DontSave);
    shown->transform()->SetParent(transform(), Keep::Local);
    shown->setName("content");
    if (const Ref<RectTransform> rect = shown->transform().As<RectTransform>()) rect->setAnchoredPosition({0, 0});
    SceneObjectUtils::SetActive(shown, true);
    _instance = shown;
}

}  // namespace keln
