/*
 * Builds and places the objects inside widgets. Style instances come from the template pool and
 * are hung, stretched, layered and activated in one call, while containers are created new and
 * left for the caller to hang. Both are stretched by the same normalising step, which lets none
 * pass.
 */
#include "framework/ui/core/ui_utiltiy.h"

#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/foundation/runtime/scene_object_utils.h"

namespace keln::UIUtiltiy {

Ref<SceneObject> Instantiate(Ref<SceneObject> prefab, Ref<Transform> parent, bool fitParent) {
    if (!prefab) return nullptr;
    const Ref<SceneObject> instance = SceneObjectPool::Get(prefab, LifeMode::LongLife);
    if (!instance) return nullptr;
    instance->transform()->SetParent(parent, Keep::Local);
    // The cast gives none for an instance with a plain transform, which then keeps its own
    // placement.
    if (fitParent) NormalizeRectTransform(instance->transform().As<RectTransform>());
    if (parent) SceneObjectUtils::SetLayerRecusive(instance->transform(), parent->sceneObject()->layer);
    // Activation comes last: a `UICore` in the template copies its object's layer to its container
    // in `OnEnable`, so the layer must be set by then.
    instance->SetActive(true);
    return instance;
}

Ref<RectTransform> GetUIContainer(int32_t hideFlag) {
    const Ref<RectTransform> container = RectTransform::Create("UI Container");
    container->sceneObject()->hideFlags = static_cast<HideFlags>(hideFlag);
    NormalizeRectTransform(container);
    return container;
}

void NormalizeRectTransform(Ref<RectTransform> t) {
    if (!t) return;
    t->setAnchorMin({0, 0});
    t->setAnchorMax({1, 1});
    t->setPivot({0.5f, 0.5f});
    // Offsets are measured from the anchors, so with zero offsets the rectangle equals its
    // parent's: 300 by 200 under a parent of 300 by 200.
    t->setOffsetMin({0, 0});
    t->setOffsetMax({0, 0});
}

void CopyTransfrom(Ref<RectTransform> src, Ref<RectTransform> dst) {
    if (!src || !dst) return;
    dst->setAnchorMax(src->anchorMax());
    dst->setAnchorMin(src->anchorMin());
    dst->setAnchoredPosition(src->anchoredPosition());
    dst->setPivot(src->pivot());
    dst->setSizeDelta(src->sizeDelta());
    dst->setOffsetMin(src->offsetMin());
    dst->setOffsetMax(src->offsetMax());
}

Rect GetGraphSize(Ref<Component> source) {
    if (!source) return {};
    const Ref<RectTransform> rect = source->transform().As<RectTransform>();
    return rect ? rect->rect() : Rect{};
}

void DestoryUIContainer(Ref<RectTransform> t) {
    if (!t || !t->sceneObject()) return;
    SceneObjectUtils::DestroyImmediate(t->sceneObject());
}

}  // namespace keln::UIUtiltiy
