/*
 * Describes the scene types to the reflection module, so that they can be found and used by name
 * at run time. Lookup turns the template searches into methods that take a Type, and serves
 * SceneObject and Component alike. Optional parameters stand in for C++ default arguments, which
 * the wrappers fill in themselves. Among the properties, those marked kStored are the ones that
 * Instantiate carries over to a copy.
 */
#include "platform/register_types.h"

#include "platform/reflect/registration.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/data_object.h"
#include "platform/scene/engine.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

using Components = std::vector<Ref<Component>>;

// Filters its own copy of the list in place, which keeps the order of the search. A component
// stays if FromObject yields something for it.
Components Only(const Type& type, Components components) {
    std::erase_if(components, [&](Ref<Component> component) { return !type.FromObject(*component); });
    return components;
}

// Null when nothing matched, as with the template searches.
Ref<Component> FirstOf(const Components& components) { return components.empty() ? nullptr : components.front(); }

/// The searches of `ComponentLookup`, for a type that is known only at run time.
template <class Owner>
struct Lookup {
    // Fetches every component and filters afterwards, since a type known only at run time cannot
    // be a template argument.
    static Components OnSelf(const Owner& owner, const Type& type) {
        return Only(type, owner.template GetComponents<Component>());
    }
    // An argument left out becomes Skip, the same default as in the template.
    static Components InChildren(const Owner& owner, const Type& type, std::optional<Inactive> inactive) {
        return Only(type, owner.template GetComponentsInChildren<Component>(inactive.value_or(Inactive::Skip)));
    }
    static Components InParent(const Owner& owner, const Type& type, std::optional<Inactive> inactive) {
        return Only(type, owner.template GetComponentsInParent<Component>(inactive.value_or(Inactive::Skip)));
    }

    // Registers what both owners share and returns the builder, so that the caller can add its own
    // members to the same class. The helpers above take the owner as their first parameter, which
    // lets them serve as its methods.
    static ClassBuilder<Owner> Register(Module& module, std::string fullName) {
        using Choice = std::optional<Inactive>;
        return RegisterClass<Owner, Object>(module, std::move(fullName))
            .Property("transform", &Owner::transform)
            .Method("GetComponents", &OnSelf)
            .Method("GetComponentsInChildren", &InChildren)
            .Method("GetComponentsInParent", &InParent)
            .Method("GetComponent", [](const Owner& owner, const Type& type) { return FirstOf(OnSelf(owner, type)); })
            .Method("GetComponentInChildren",
                    [](const Owner& owner, const Type& type, Choice inactive) {
                        // Collects everything before taking the first match: with 200 active
                        // components in reach, all 200 are gathered even if the first one fits,
                        // whereas the template GetComponentInChildren stops there.
                        return FirstOf(InChildren(owner, type, inactive));
                    })
            .Method("GetComponentInParent", [](const Owner& owner, const Type& type, Choice inactive) {
                return FirstOf(InParent(owner, type, inactive));
            });
    }
};

using OptionalParent = std::optional<Ref<Transform>>;

void RegisterObjects(Module& module) {
    RegisterEnum<Inactive>(module, "platform.Inactive", {{"Skip", Inactive::Skip}, {"Include", Inactive::Include}});
    // TreeCopy does not go by this registration for scene objects: a field added here reaches a
    // copy only if Mirror copies it as well. activeSelf has no setter here, and SetActive is the
    // way to change it.
    Lookup<SceneObject>::Register(module, "platform.SceneObject")
        .Constructor([](std::string name, OptionalParent parent) {
            return SceneObject::Create(std::move(name), parent.value_or(nullptr));
        })
        .Field("layer", &SceneObject::layer)
        .Property("scene", &SceneObject::scene)
        .Property("activeSelf", &SceneObject::activeSelf)
        .Property("activeInHierarchy", &SceneObject::activeInHierarchy)
        .Method("SetActive", &SceneObject::SetActive)
        .Method("AddComponent", [](SceneObject& object, const Type& type) { return object.AddComponent(type); })
        .StaticMethod("Find", &SceneObject::Find);
    Lookup<Component>::Register(module, "platform.Component").Property("sceneObject", &Component::sceneObject);
    // Of a behaviour's own state, `enabled` alone is registered as stored. The life stage, the
    // routines and the declined steps are not, so a copy begins asleep, without routines, and is
    // offered each step anew.
    RegisterClass<Behaviour, Component>(module, "platform.Behaviour")
        .Property("enabled", &Behaviour::enabled, &Behaviour::setEnabled, kStored)
        .Property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled)
        .Method("StartRoutine", &Behaviour::StartRoutine)
        .Method("StopAllRoutines", &Behaviour::StopAllRoutines);
    RegisterClass<DataObject, Object>(module, "platform.DataObject");
}

void RegisterTransform(Module& module) {
    RegisterEnum<Keep>(module, "platform.Keep", {{"World", Keep::World}, {"Local", Keep::Local}});
    // Only the three local values are stored. localEulerAngles is another view of localRotation,
    // and the world values depend on the parents, so storing those would tie a copy to the place
    // of the original. SetParent keeps the world placement when `keep` is left out, while
    // Instantiate asks for Keep::Local.
    RegisterClass<Transform, Component>(module, "platform.Transform")
        .Property("localPosition", &Transform::localPosition, &Transform::setLocalPosition, kStored)
        .Property("localRotation", &Transform::localRotation, &Transform::setLocalRotation, kStored)
        .Property("localScale", &Transform::localScale, &Transform::setLocalScale, kStored)
        .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::setLocalEulerAngles)
        .Property("position", &Transform::position, &Transform::setPosition)
        .Property("rotation", &Transform::rotation, &Transform::setRotation)
        .Property("eulerAngles", &Transform::eulerAngles, &Transform::setEulerAngles)
        .Property("lossyScale", &Transform::lossyScale)
        .Property("right", &Transform::right)
        .Property("up", &Transform::up)
        .Property("forward", &Transform::forward)
        .Property("localToWorldMatrix", &Transform::localToWorldMatrix)
        .Property("worldToLocalMatrix", &Transform::worldToLocalMatrix)
        .Property("parent", &Transform::parent)
        .Property("root", &Transform::root)
        .Property("childCount", &Transform::childCount)
        .Property("siblingIndex", &Transform::siblingIndex, &Transform::setSiblingIndex)
        .Method("TransformPoint", &Transform::TransformPoint)
        .Method("TransformVector", &Transform::TransformVector)
        .Method("TransformDirection", &Transform::TransformDirection)
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
        .Method("InverseTransformVector", &Transform::InverseTransformVector)
        .Method("InverseTransformDirection", &Transform::InverseTransformDirection)
        .Method("SetParent", [](Transform& self, Ref<Transform> parent,
                                std::optional<Keep> keep) { self.SetParent(parent, keep.value_or(Keep::World)); })
        .Method("IsChildOf", &Transform::IsChildOf)
        .Method("GetChild", &Transform::GetChild)
        .Method("Find", &Transform::Find);
}

void RegisterScenes(Module& module) {
    // KeepAcrossScenes is a free function in C++ and appears here as a static method of the scene
    // class.
    RegisterClass<Scene, Object>(module, "platform.Scene")
        .Property("roots", &Scene::roots)
        .Method("Take", &Scene::Take)
        .StaticProperty("active", &Scene::Active)
        .StaticProperty("loaded", &Scene::Loaded)
        .StaticMethod("KeepAcrossScenes", &KeepAcrossScenes);
    // Instantiate works on Ref<Object> here, so the result has that static type whatever the
    // original's class is. Of the engine's controls RequestQuit alone is registered; running
    // frames, pausing and shutting down are left to C++ callers.
    RegisterStatic(module, "platform.Engine")
        .StaticMethod(
            "Instantiate",
            [](Ref<Object> original, OptionalParent parent) { return Instantiate(original, parent.value_or(nullptr)); })
        .StaticMethod("RequestQuit", &Engine::RequestQuit);
}

}  // namespace

// The first call registers Component, which Transform names as its base in the second.
void RegisterSceneTypes(Module& module) {
    RegisterObjects(module);
    RegisterTransform(module);
    RegisterScenes(module);
}

}  // namespace platform
