#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/math/bounds.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_object.h"

namespace keln {

class InstanceIdCollection_Dll;

/// The two roots under which the runtime parks its own objects, "LongLive Base" (kept across scene loads) and "Scene
/// Life Base" (gone with its scene), and operations on scene objects. Main thread, except that the roots may be asked
/// for from any thread: their creation is serialised.
namespace SceneObjectUtils {

/// Values of `HideFlags`: not saved, and that plus hidden.
inline constexpr int32_t DontSave = 20;
inline constexpr int32_t HideAndDontSave = 23;

/// Made on demand, again after one has been destroyed.
Ref<SceneObject> longLiveObject();
Ref<SceneObject> sceneLifeObject();
/// Destroys "Scene Life Base" at once, when it exists, and forgets it.
void DestroySceneLifeObject();

/// A component stands for its scene object; nothing for none. This host has no editor, and its game always runs, so
/// both take effect at the end of the frame.
void Destroy(Ref<Object> obj);
void DestroyImmediate(Ref<Object> obj);
/// The engine's copy of a template.
Ref<SceneObject> Instantiate(Ref<SceneObject> prefab);

/// Only when the object exists and its own state differs.
void SetActive(Ref<SceneObject> go, bool val);
/// The node's object and all below it, parents first. Nothing for none.
void SetLayerRecusive(Ref<Transform> t, int32_t ly);
/// Not saved in the editor.
bool IsEditorTemp(Ref<SceneObject> go);
/// Not saved in the editor or in builds, and not editable, here and below.
void MarkEditorTemp(Ref<SceneObject> go);
/// The world bounds of the skinned and then the plain mesh renderers of the object and its active descendants, and a
/// box of 2 × 2 × 2 around each of their particle systems; a zero box at the origin when there is none.
Bounds GetBounds(Ref<SceneObject> go);

/// The component of the child at the path `childName` below the root; none when any of them is missing.
template <class T>
Ref<T> GetComponentByName(Ref<Transform> root, std::string_view childName) {
    if (!root) return nullptr;
    const Ref<Transform> child = root->Find(childName);
    return child ? child->sceneObject()->GetComponent<T>() : nullptr;
}
template <class T>
Ref<T> GetComponentByName(Ref<SceneObject> root, std::string_view childName) {
    return root ? GetComponentByName<T>(root->transform(), childName) : nullptr;
}

/// The first component among the root and its active descendants, depth first, whose object has that name.
template <class T>
Ref<T> FindBone(Ref<Transform> root, std::string_view bone) {
    if (!root || bone.empty()) return nullptr;
    for (const Ref<T>& found : root->sceneObject()->GetComponentsInChildren<T>()) {
        if (Ref<Component>(found)->sceneObject()->name() == bone) return found;
    }
    return nullptr;
}

/// The names from `src` up, stopping below `dst` or at the top, joined with "/" from the top down. `src`'s own name
/// always ends it.
std::string GetFullPath(Ref<Transform> src, Ref<Transform> dst = {});

/// Hand the children, first first, to `SceneObjectPool::Back`: at most 1002 in one call.
void RemoveAllChildren(Ref<SceneObject> go);
void RemoveAllChildren(Ref<Transform> node);
/// Destroy the children: at most 10002 in one call.
void DestroyChildren(Ref<SceneObject> go);
void DestroyChildren(Ref<Transform> node);

/// Collections of objects by instance id register themselves while they are enabled. Registration order counts.
void Add(Ref<InstanceIdCollection_Dll> collection);
void Remove(Ref<InstanceIdCollection_Dll> collection);
/// Some collection lies in a loaded scene.
bool hasInstanceIdCollect();
/// The registered collections, in order. `InstanceIdToObject` is beside the collection's class.
std::vector<Ref<InstanceIdCollection_Dll>> instanceCollections();

}  // namespace SceneObjectUtils
}  // namespace keln
