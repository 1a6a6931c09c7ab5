/*
 * Keeps two root objects, made on demand, and a list of registered collections in function-local
 * statics, and walks scene hierarchies for most of its other work. The roots share one mutex,
 * while the collection list has none and belongs to the main thread. Clearing a node's children
 * takes each child off first, then hands it to the pool or to `Destroy`. Layers and flags are set
 * by descending, paths are built by climbing through the parents.
 */
#include "framework/foundation/runtime/scene_object_utils.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "framework/foundation/runtime/instance_id_collection.h"
#include "framework/foundation/runtime/scene_object_pool.h"
#include "platform/animation/particle_system.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/scene.h"

namespace keln::SceneObjectUtils {
namespace {

struct Roots {
    std::mutex locker;
    Ref<SceneObject> s_longlive;
    Ref<SceneObject> s_scenelife;
};

Roots& GetRoots() {
    static Roots roots;
    return roots;
}

std::vector<Ref<InstanceIdCollection_Dll>>& Collections() {
    static std::vector<Ref<InstanceIdCollection_Dll>> collections;
    return collections;
}

Ref<Object> Standing(Ref<Object> obj) {
    if (const Ref<Component> component = obj.As<Component>()) return component->sceneObject();
    return obj;
}

// `root` is one of the two slots in `Roots`. Testing and creating under one lock gives two threads
// that ask together the same object instead of one each. The mutex is not recursive: nothing
// reached from here may ask for a root on the same thread.
Ref<SceneObject> Root(Ref<SceneObject>& root, const char* name, bool keep) {
    Roots& roots = GetRoots();
    const std::lock_guard lock(roots.locker);
    if (!root) {
        root = SceneObject::Create(name);
        if (keep) KeepAcrossScenes(root);
    }
    return root;
}

// Overwrites the flags rather than adding to them, so what an object had before is lost.
void SetFlagsRecursive(SceneObject& object, HideFlags flags) {
    object.hideFlags = flags;
    for (SceneObject* child : object.children()) SetFlagsRecursive(*child, flags);
}

// Nothing that these walks do changes the hierarchy, so they take the views that do not allocate.
void SetLayer(SceneObject& object, int32_t layer) {
    object.layer = layer;
    for (SceneObject* child : object.children()) SetLayer(*child, layer);
}

Bounds Union(const Bounds& a, const Bounds& b) {
    const Vector3 low{std::min(a.min().x, b.min().x), std::min(a.min().y, b.min().y), std::min(a.min().z, b.min().z)};
    const Vector3 high{std::max(a.max().x, b.max().x), std::max(a.max().y, b.max().y), std::max(a.max().z, b.max().z)};
    return Bounds::FromMinMax(low, high);
}

// The first box is taken as it is. Starting from a zero box instead would pull the origin in: one
// renderer spanning x 4 to 6 would report 0 to 6.
void Join(std::optional<Bounds>& total, const Bounds& box) { total = total ? Union(*total, box) : box; }

template <class Renderer>
void AddBounds(const SceneObject& go, std::optional<Bounds>& total) {
    for (const Ref<Renderer>& renderer : go.GetComponentsInChildren<Renderer>()) Join(total, renderer->bounds());
}

/// Takes the first child off the node, as a root of its scene, `limit` times at most.
template <class Visit>
void TakeChildren(Ref<Transform> node, int limit, Visit visit) {
    // Detaching comes before the visit because `Destroy` waits for the end of the frame: a child
    // left in place would still be child 0 on the next pass. The node is tested on each pass in
    // case a visit destroys it. The limit ends the loop even when children keep being added; those
    // beyond it stay attached.
    for (int taken = 0; taken < limit && node && node->childCount() > 0; ++taken) {
        const Ref<Transform> child = node->GetChild(0);
        child->SetParent(nullptr, Keep::Local);
        visit(child->sceneObject());
    }
}

}  // namespace

Ref<SceneObject> longLiveObject() { return Root(GetRoots().s_longlive, "LongLive Base", true); }

Ref<SceneObject> sceneLifeObject() { return Root(GetRoots().s_scenelife, "Scene Life Base", false); }

void DestroySceneLifeObject() {
    Roots& roots = GetRoots();
    Ref<SceneObject> root;
    {
        const std::lock_guard lock(roots.locker);
        // Emptying the slot before the destruction means that a request for the root made
        // meanwhile gets a fresh object, not the dying one.
        root = std::exchange(roots.s_scenelife, nullptr);
    }
    // Outside the lock: what is destroyed is told so, and may ask for a root.
    platform::DestroyImmediate(root);
}

void Destroy(Ref<Object> obj) {
    if (const Ref<Object> standing = Standing(obj)) platform::Destroy(standing);
}

void DestroyImmediate(Ref<Object> obj) { SceneObjectUtils::Destroy(obj); }

Ref<SceneObject> Instantiate(Ref<SceneObject> prefab) { return platform::Instantiate(prefab); }

void SetActive(Ref<SceneObject> go, bool val) {
    if (go && go->activeSelf() != val) go->SetActive(val);
}

void SetLayerRecusive(Ref<Transform> t, int32_t ly) {
    if (t) SetLayer(*t->sceneObject(), ly);
}

bool IsEditorTemp(Ref<SceneObject> go) {
    return go && (static_cast<int32_t>(go->hideFlags) & static_cast<int32_t>(HideFlags::DontSaveInEditor)) != 0;
}

void MarkEditorTemp(Ref<SceneObject> go) {
    if (go) SetFlagsRecursive(*go, HideFlags(28));
}

Bounds GetBounds(Ref<SceneObject> go) {
    std::optional<Bounds> total;
    if (go) {
        AddBounds<SkinnedMeshRenderer>(*go, total);
        AddBounds<MeshRenderer>(*go, total);
        // A particle system counts as a box of 2 × 2 × 2 around where it stands.
        for (const Ref<ParticleSystem>& system : go->GetComponentsInChildren<ParticleSystem>()) {
            // The second argument is the half size: a system at (5, 0, 0) adds the box from (4,
            // -1, -1) to (6, 1, 1).
            Join(total, Bounds(Ref<Component>(system)->transform()->position(), {1, 1, 1}));
        }
    }
    return total.value_or(Bounds());
}

std::string GetFullPath(Ref<Transform> src, Ref<Transform> dst) {
    std::vector<std::string_view> names;
    for (Ref<Transform> node = src; node; node = node->parent()) {
        // `dst` is left out unless it is also `src`; then the climb goes on to the top. In A/B/C,
        // starting from C, a `dst` of A gives "B/C" and a `dst` of C gives "A/B/C", as does one
        // that is not above C.
        if (node == dst && node != src) break;
        names.push_back(node->sceneObject()->name());
    }
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.empty() || name != names.rbegin()) path += '/';
        path += *name;
    }
    return path;
}

void RemoveAllChildren(Ref<SceneObject> go) { RemoveAllChildren(go ? go->transform() : nullptr); }

void RemoveAllChildren(Ref<Transform> node) {
    TakeChildren(node, 1002, [](Ref<SceneObject> child) { SceneObjectPool::Back(child); });
}

void DestroyChildren(Ref<SceneObject> go) { DestroyChildren(go ? go->transform() : nullptr); }

void DestroyChildren(Ref<Transform> node) {
    TakeChildren(node, 10002, [](Ref<SceneObject> child) { SceneObjectUtils::Destroy(child); });
}

void Add(Ref<InstanceIdCollection_Dll> collection) {
    auto& collections = Collections();
    // A second registration changes nothing, so the collection keeps its first place in the order.
    if (collection && std::ranges::find(collections, collection) == collections.end()) {
        collections.push_back(collection);
    }
}

void Remove(Ref<InstanceIdCollection_Dll> collection) { std::erase(Collections(), collection); }

bool hasInstanceIdCollect() {
    const std::vector<Ref<Scene>> loaded = Scene::Loaded();
    return std::ranges::any_of(Collections(), [&](Ref<InstanceIdCollection_Dll> collection) {
        return collection && std::ranges::find(loaded, collection->sceneObject()->scene()) != loaded.end();
    });
}

std::vector<Ref<InstanceIdCollection_Dll>> instanceCollections() { return Collections(); }

}  // namespace keln::SceneObjectUtils
