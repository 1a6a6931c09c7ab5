#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/transform.h"

namespace platform {

class Scene;
class Type;

/// A node of a scene: a name, a transform and the components that make it something. Destroying it destroys its
/// components and its descendants. Main thread only.
///
/// A tree whose root is in no scene is a template. Nothing in a template is active, so nothing there wakes; it waits
/// to be copied by `Instantiate`, or to be moved into a scene.
class SceneObject final : public Object, public ComponentLookup<SceneObject> {
public:
    /// The last child of `parent`, at its origin; with none, a root of the active scene.
    static Ref<SceneObject> Create(std::string name, Ref<Transform> parent = {});
    static Ref<SceneObject> CreateTemplate(std::string name);
    /// The first active object of that name in any scene, or null. Walks them all.
    static Ref<SceneObject> Find(std::string_view name);

    SceneObject();

    Ref<Transform> transform() const { return transform_; }
    /// Null in a template.
    Ref<Scene> scene() const;

    bool activeSelf() const { return activeSelf_; }
    /// It and all its ancestors are active, in a scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// The behaviours concerned are notified before this returns.
    void SetActive(bool active);

    /// A behaviour wakes before this returns, unless the object is inactive. A subclass of `Transform` takes the place
    /// of the plain one, and references to that one lead to it.
    template <std::derived_from<Component> T>
    Ref<T> AddComponent() {
        PrepareForComponent(std::is_base_of_v<Transform, T>);
        T& component = *platform::Create<T>();
        Adopt(component);
        return &component;
    }
    /// Throws unless `type` is registered as a component.
    Ref<Component> AddComponent(const Type& type);

    /// Null for a root.
    SceneObject* parent() const { return parent_; }
    /// For walks that must not allocate. Any change of the components or the children ends these views.
    std::span<Component* const> components() const { return components_; }
    std::span<SceneObject* const> children() const { return children_; }

    /// Differs from an earlier reading when, here or below, an object has come, gone, changed places with a sibling or
    /// been switched on or off, or a component has come or gone. For those who keep the result of a walk.
    uint32_t treeRevision() const { return treeRevision_; }
    /// For a component whose settings matter to such a walk.
    void NoteTreeChange();

    int32_t layer = 0;

private:
    friend class Component;
    friend class ComponentLookup<SceneObject>;
    friend class Scene;
    friend class Transform;
    friend class TreeCopy;
    friend bool detail::VisitComponents(const SceneObject&, detail::Reach, Inactive, detail::ComponentVisitor&);

    void Dismantle() override;
    const SceneObject& host() const { return *this; }

    void PrepareForComponent(bool isTransform);
    void Adopt(Component& component);
    void ReplaceTransform(Transform& replacement);

    const SceneObject& root() const;
    /// Where it goes when it leaves its parent; null within a template.
    Scene* SceneOnDetaching() const;
    /// The list that holds this object; null for the root of a template.
    std::vector<SceneObject*>* siblings() const;
    /// Moves it under a parent, to the top of a scene, or with neither out of both. Notifies nobody.
    void Link(SceneObject* parent, Scene* scene);
    /// Destroys the objects of a list of siblings, and those that join it meanwhile. The list is empty afterwards.
    static void DestroyAll(std::vector<SceneObject*>& siblings);
    Ref<SceneObject> FindActive(std::string_view name);

    /// Brings `activeInHierarchy` up to date in these trees, then notifies the behaviours concerned.
    static void RefreshActivity(std::span<SceneObject* const> trees);
    void RefreshActivity() { RefreshActivity(std::array{this}); }
    void UpdateActivity(std::vector<Behaviour*>& affected);
    void AnnounceNewParent();
    void CollectRunning(std::vector<Behaviour*>& found) const;

    uint32_t treeRevision_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    /// Its parent or scene was destroyed in the middle of its own destruction. That does not make it a template.
    bool lostItsScene_ = false;
    Transform* transform_ = nullptr;
    /// At most one of these two is set.
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<SceneObject*> children_;
    /// The transform comes first.
    std::vector<Component*> components_;
};

/// Every component of a class or interface whose object is active, oldest first. Walks the whole object table.
template <class T>
std::vector<Ref<T>> AllActiveComponents() {
    std::vector<Ref<T>> found = AllObjects<T>();
    std::erase_if(found, [](Ref<T> candidate) {
        const Ref<Component> component = candidate.template As<Component>();
        return !component || !component->sceneObject()->activeInHierarchy();
    });
    return found;
}

}  // namespace platform
