/*
 * Copies a data object or a tree of scene objects in two passes. The first makes blank copies and
 * records each pair in the cloner, and in pending_ where there are registered members to copy;
 * Finish then copies those members with their references remapped. A tree is placed under its
 * parent or in the active scene last of all.
 */
#include "platform/scene/instantiate.h"

#include <fmt/core.h>

#include "platform/core/error.h"
#include "platform/reflect/cloner.h"
#include "platform/scene/scene.h"

namespace platform {

/// One run of `Instantiate`. All objects are made first, as a template, so that any reference has a copy to lead to.
class TreeCopy {
public:
    // Finish empties unfinished_, so whatever it still holds here is a copy that an exception cut
    // short.
    ~TreeCopy() { DestroyImmediate(unfinished_); }

    Ref<Object> CopyData(Object& original) {
        const Type& type = RegisteredTypeOf(original);
        unfinished_ = *type.CreateDefault().ifObject();
        Pair(type, original, *unfinished_);
        return &Finish(original);
    }

    /// Gives the copy of `wanted`, which is part of the tree.
    Ref<Object> CopyTree(SceneObject& original, Object& wanted, Ref<Transform> parent) {
        const Ref<SceneObject> root = Create<SceneObject>();
        // Set before Mirror, which may throw at an unregistered class part of the way through the
        // tree.
        unfinished_ = root;
        Mirror(original, *root);
        Finish(original);

        const Ref<Object> result = cloner_.Remap(&wanted);
        if (parent) {
            // The root had no parent until now. With Keep::Local a local position of (1, 0, 0)
            // stays as it is, and under an unrotated, unscaled parent at (5, 0, 0) the copy stands
            // at (6, 0, 0) in the world.
            root->transform()->SetParent(parent, Keep::Local);
        } else {
            Scene::Active()->Take(root);
        }
        return result;
    }

private:
    struct Pending {
        const Type* type;
        Object* original;
        Object* copy;
    };

    static const Type& RegisteredTypeOf(const Object& object) {
        const Type* type = Type::Find(typeid(object));
        if (!type)
            throw InvalidOperationError(
                fmt::format("Cannot instantiate {}: its class is not registered", object.ToString()));
        return *type;
    }

    void Mirror(SceneObject& original, SceneObject& copy) {
        copy.setName(original.name());
        copy.hideFlags = original.hideFlags;
        copy.layer = original.layer;
        copy.activeSelf_ = original.activeSelf_;
        // The object is mapped but not added to pending_, since its own fields have just been
        // copied by hand.
        cloner_.Map(original, copy);

        for (Component* component : original.components_) {
            const Type& type = RegisteredTypeOf(*component);
            // A scene object is made with its transform, so the original's is paired with the one
            // already there instead of adding a second.
            const bool comesWithTheObject = typeid(*component) == typeid(Transform);
            Pair(type, *component, comesWithTheObject ? *copy.transform_ : *copy.AddComponent(type));
        }
        for (SceneObject* child : original.children_) {
            SceneObject& childCopy = *Create<SceneObject>();
            childCopy.Link(&copy, nullptr);
            Mirror(*child, childCopy);
        }
    }

    void Pair(const Type& type, Object& original, Object& copy) {
        copy.hideFlags = original.hideFlags;
        cloner_.Map(original, copy);
        // Copying waits because this object may refer to one that Mirror has not reached yet, such
        // as a component on a later child.
        pending_.push_back({&type, &original, &copy});
    }

    Object& Finish(const Object& original) {
        // Each type is the object's own class, so the address of the whole object is the one that it expects.
        for (const Pending& pair : pending_)
            cloner_.Copy(*pair.type, dynamic_cast<void*>(pair.original), dynamic_cast<void*>(pair.copy));
        // "Lamp" gives "Lamp(Clone)", and a copy of that gives "Lamp(Clone)(Clone)". Descendants
        // keep their names.
        unfinished_->setName(original.name() + "(Clone)");
        return *std::exchange(unfinished_, nullptr);
    }

    Cloner cloner_;
    std::vector<Pending> pending_;
    Ref<Object> unfinished_;
};

Ref<Object> detail::Instantiate(Object& original, Ref<Transform> parent) {
    if (auto* object = dynamic_cast<SceneObject*>(&original)) return TreeCopy().CopyTree(*object, original, parent);
    if (auto* component = dynamic_cast<Component*>(&original))
        return TreeCopy().CopyTree(*component->sceneObject(), original, parent);
    // What is neither a scene object nor a component is copied alone, and `parent` has no effect.
    return TreeCopy().CopyData(original);
}

}  // namespace platform
