/*
 * Combines the settings of nested groups by walking from an object up to the root, and tells
 * descendants when a setting passed through Set really changes.
 */
#include "platform/canvas/canvas_group.h"

#include "platform/canvas/component_walk.h"

namespace platform {
namespace {

/// The product of one setting over the groups that bear on the object.
template <class T>
T Combine(const SceneObject& object, T (CanvasGroup::*setting)() const) {
    // One product serves both kinds of setting: booleans count as 0 or 1, so a single false makes
    // the result false.
    float product = 1;
    for (const SceneObject* node = &object; node; node = node->parent()) {
        const CanvasGroup* group = FindExactly<CanvasGroup>(*node);
        if (!group || !group->enabled()) continue;
        product *= (group->*setting)();
        // The group that ignores its parents still counts itself; only those above are left out.
        if (group->ignoreParentGroups()) break;
    }
    return static_cast<T>(product);
}

}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) { return Combine(object, &CanvasGroup::alpha); }

bool CanvasGroup::AllowsInteraction(const SceneObject& object) { return Combine(object, &CanvasGroup::interactable); }

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) { return Combine(object, &CanvasGroup::blocksRaycasts); }

void CanvasGroup::Set(bool& field, bool value) {
    if (std::exchange(field, value) != value) AnnounceToDescendants();
}

}  // namespace platform
