/*
 * Maintains the tree of scene objects, their components and the cached flags that say which are
 * active. Link only rewires the tree; its callers then run RefreshActivity, which recomputes the
 * flags and notifies the behaviours of objects whose flag changed. Handlers may change the tree or
 * come back into this code, so pointers and flags are put right before they run. Destruction takes
 * the same route: deactivate, dismantle, unlink, retire.
 */
#include "platform/scene/scene_object.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/error.h"
#include "platform/core/object_table.h"
#include "platform/reflect/conversion.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"

namespace platform {

// Visits the start object first, whatever its own activity, and stops at the first component for
// which the visitor returns true.
bool detail::VisitComponents(const SceneObject& start, Reach reach, Inactive inactive, ComponentVisitor& visitor) {
    for (Component* component : start.components_) {
        if (visitor.Visit(*component)) return true;
    }
    if (reach == Reach::Children) {
        for (const SceneObject* child : start.children_) {
            // The object's own switch is enough on the way down, because an inactive child cuts
            // off its whole subtree. The walk therefore also works in a template, where nothing is
            // active in the hierarchy.
            const bool counts = child->activeSelf_ || inactive == Inactive::Include;
            if (counts && VisitComponents(*child, reach, inactive, visitor)) return true;
        }
    } else if (reach == Reach::Parents) {
        for (const SceneObject* above = start.parent_; above; above = above->parent_) {
            // An inactive ancestor is passed over but does not end the walk, as those above it may
            // be active.
            const bool counts = above->activeInHierarchy_ || inactive == Inactive::Include;
            if (counts && VisitComponents(*above, Reach::Self, inactive, visitor)) return true;
        }
    }
    return false;
}

Ref<SceneObject> SceneObject::Create(std::string name, Ref<Transform> parent) {
    const Ref<SceneObject> object = CreateTemplate(std::move(name));
    // With a parent the scene stays null, since only a root stores its scene. The active scene,
    // which may have to be created, is asked for only without a parent.
    object->Link(parent ? parent->host_ : nullptr, parent ? nullptr : Scene::Active().get());
    object->RefreshActivity();
    return object;
}

Ref<SceneObject> SceneObject::CreateTemplate(std::string name) {
    const Ref<SceneObject> object = platform::Create<SceneObject>();
    object->setName(std::move(name));
    return object;
}

Ref<SceneObject> SceneObject::Find(std::string_view name) {
    std::vector<Ref<Scene>> scenes = Scene::Loaded();
    scenes.push_back(Scene::Persistent());
    for (const Ref<Scene> scene : scenes) {
        for (SceneObject* top : scene->roots_) {
            if (const Ref<SceneObject> found = top->FindActive(name)) return found;
        }
    }
    return nullptr;
}

Ref<SceneObject> SceneObject::FindActive(std::string_view wanted) {
    // Everything below an inactive object is inactive too, so the whole subtree can be skipped.
    if (!activeInHierarchy_) return nullptr;
    if (name() == wanted) return this;
    for (SceneObject* child : children_) {
        if (const Ref<SceneObject> found = child->FindActive(wanted)) return found;
    }
    return nullptr;
}

SceneObject::SceneObject() {
    detail::AnnounceHost(*this);
    transform_ = platform::Create<Transform>().get();
    components_.reserve(4);
    // Slot zero belongs to the transform; ReplaceTransform overwrites it there.
    components_.push_back(transform_);
}

Ref<Scene> SceneObject::scene() const { return root().scene_; }

void SceneObject::SetActive(bool active) {
    if (std::exchange(activeSelf_, active) != active) NoteTreeChange();
    RefreshActivity();
}

void SceneObject::NoteTreeChange() {
    // Goes up to the root, so that a walk cached at any ancestor sees the change as well.
    for (SceneObject* node = this; node; node = node->parent_) ++node->treeRevision_;
}

Ref<Component> SceneObject::AddComponent(const Type& type) {
    if (!type.Is(TypeOf<Component>()) || !type.canCreateDefault()) {
        throw ArgumentError(fmt::format("{} is not a component that can be added", type.fullName()));
    }
    PrepareForComponent(type.Is(TypeOf<Transform>()));
    Component& component = FromValue<Component>(type.CreateDefault());
    Adopt(component);
    return &component;
}

void SceneObject::PrepareForComponent(bool isTransform) {
    if (isBeingDestroyed())
        throw InvalidOperationError(fmt::format("Cannot add a component to {}, which is being destroyed", name()));
    // The exact class is compared: a plain transform may be replaced, but once a subclass has
    // taken its place a further transform is refused.
    if (isTransform && typeid(*transform_) != typeid(Transform)) {
        throw InvalidOperationError(fmt::format("{} already has a {}", name(), CppName(typeid(*transform_))));
    }
    // Comes after the checks that can throw; both overloads of AddComponent create the component
    // directly afterwards.
    detail::AnnounceHost(*this);
}

void SceneObject::Adopt(Component& component) {
    NoteTreeChange();
    if (Behaviour* behaviour = component.AsBehaviour()) {
        // Listed before it settles, so that its handlers already find it among the components.
        components_.push_back(behaviour);
        behaviour->Settle();
    } else if (auto* replacement = dynamic_cast<Transform*>(&component)) {
        ReplaceTransform(*replacement);
    } else {
        components_.push_back(&component);
    }
}

void SceneObject::ReplaceTransform(Transform& replacement) {
    Transform& plain = *transform_;
    // Makes the descendants' cached worlds stale too, as they will hang on the replacement from
    // now on.
    plain.InvalidateWorld();
    // Carries the count on, so that it does not start again: after revision 7 on the plain
    // transform, the next refresh gives 8.
    replacement.world_.revision = plain.world_.revision;
    replacement.localPosition_ = plain.localPosition_;
    replacement.localRotation_ = plain.localRotation_;
    replacement.localScale_ = plain.localScale_;
    components_[0] = transform_ = &replacement;
    // The identities are swapped before the plain one is retired, so that references to it lead to
    // the replacement.
    ObjectTable::Get().SwapIdentities(plain, replacement);
    ObjectTable::Get().Retire(plain);
    replacement.OnAdopted();
}

const SceneObject& SceneObject::root() const { return parent_ ? parent_->root() : *this; }

// A child detached within a template gets null and so becomes the root of a template itself. If
// the top lost its scene during its own destruction, the active scene takes the child instead.
Scene* SceneObject::SceneOnDetaching() const {
    const SceneObject& top = root();
    return top.lostItsScene_ ? Scene::Active().get() : top.scene_;
}

std::vector<SceneObject*>* SceneObject::siblings() const {
    return parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
}

void SceneObject::Link(SceneObject* parent, Scene* scene) {
    // The list is derived from the parent and scene pointers, so the old one must be used before
    // they change and the new one looked up after.
    if (std::vector<SceneObject*>* before = siblings()) {
        // A new object is usually moved on straight away, and a scene may have thousands of roots before it.
        before->erase(before->back() == this ? before->end() - 1 : std::ranges::find(*before, this));
    }
    // The old ancestors are told while the pointer still leads to them; the call below covers this
    // object and the new ones.
    if (parent_) parent_->NoteTreeChange();
    parent_ = parent;
    scene_ = scene;
    NoteTreeChange();
    if (std::vector<SceneObject*>* after = siblings()) after->push_back(this);
    transform_->InvalidateWorld();
}

void SceneObject::RefreshActivity(std::span<SceneObject* const> trees) {
    // Handlers come back in here, so the list is a stack on which each call has a stretch of its own.
    static std::vector<Behaviour*> affected;
    // If an outer call holds entries 0 to 2, a nested one starts at 3 and cuts the list back to 3
    // when done. Entries are reached by index because a nested call may reallocate the list.
    const size_t first = affected.size();
    // The trees are walked only here, before any handler runs, so a handler may change the list
    // that the span views.
    for (SceneObject* tree : trees) tree->UpdateActivity(affected);
    const size_t last = affected.size();

    // The flags of the whole tree are right before anyone is told, and all wake before the first is enabled.
    for (size_t index = first; index < last; ++index) {
        if (!affected[index]->host().activeInHierarchy_) affected[index]->StopAllRoutines();
        affected[index]->WakeIfDue();
    }
    for (size_t index = first; index < last; ++index) affected[index]->Settle();
    affected.resize(first);
}

void SceneObject::UpdateActivity(std::vector<Behaviour*>& affected) {
    // A root counts as active only in a scene that is not being destroyed; a template has no
    // scene, so everything in it stays inactive.
    const bool inherited = parent_ ? parent_->activeInHierarchy_ : scene_ && !scene_->isBeingDestroyed();
    const bool active = inherited && activeSelf_ && !isBeingDestroyed();
    // Descendants depend on this flag and their own switches alone, so if it is unchanged there is
    // nothing to do below.
    if (std::exchange(activeInHierarchy_, active) == active) return;
    for (Component* component : components_) {
        if (Behaviour* behaviour = component->AsBehaviour()) affected.push_back(behaviour);
    }
    for (SceneObject* child : children_) child->UpdateActivity(affected);
}

void SceneObject::AnnounceNewParent() {
    // A stack, for the same reason as in RefreshActivity.
    static std::vector<Behaviour*> running;
    const size_t first = running.size();
    CollectRunning(running);
    for (size_t index = first, last = running.size(); index < last; ++index) {
        // Asked again because an earlier handler may have switched this one off since the list was
        // collected.
        if (running[index]->isActiveAndEnabled()) running[index]->Notify(&Behaviour::OnParentChanged);
    }
    running.resize(first);
}

void SceneObject::CollectRunning(std::vector<Behaviour*>& found) const {
    if (!activeInHierarchy_) return;
    for (Component* component : components_) {
        Behaviour* behaviour = component->AsBehaviour();
        if (behaviour && behaviour->running_) found.push_back(behaviour);
    }
    for (const SceneObject* child : children_) child->CollectRunning(found);
}

void SceneObject::Dismantle() {
    // Children go after the components, which may still move one to safety. The list of components is fixed by now.
    RefreshActivity();
    for (Component* component : components_) ObjectTable::Get().Dismantle(*component);
    DestroyAll(children_);
    Link(nullptr, nullptr);
    // Retired only after Link, which still uses the transform.
    for (Component* component : components_) ObjectTable::Get().Retire(*component);
}

void SceneObject::DestroyAll(std::vector<SceneObject*>& siblings) {
    // Handlers may add or remove siblings, so the front is read afresh each time. Either branch
    // must take that object off the list, or the loop would not end.
    while (!siblings.empty()) {
        SceneObject* first = siblings.front();
        if (first->isBeingDestroyed()) {
            // Its own destruction led here, and goes on further up the stack.
            first->lostItsScene_ = first->root().scene_ || first->root().lostItsScene_;
            first->Link(nullptr, nullptr);
        } else {
            DestroyImmediate(first);
        }
    }
}

}  // namespace platform
