#pragma once

#include "platform/scene/component_lookup.h"

namespace platform {

class Behaviour;
class Transform;

/// A part of a scene object, made by `SceneObject::AddComponent` and destroyed with the object at the latest.
/// Derive from `Behaviour` to be notified of anything. Main thread only.
///
/// A constructor should only set fields: it also runs for every template and every clone.
class Component : public Object, public ComponentLookup<Component> {
public:
    Ref<SceneObject> sceneObject() const;
    Ref<Transform> transform() const;

    /// A component goes by its object's name.
    const std::string& name() const override;
    void setName(std::string name) override;

protected:
    Component();
    void Dismantle() override;

    /// For when a `Ref` will not do: it stays good in a handler that has just destroyed the object.
    SceneObject& host() const { return *host_; }

private:
    friend class ComponentLookup<Component>;
    friend class SceneObject;

    virtual Behaviour* AsBehaviour() { return nullptr; }

    SceneObject* host_;
};

namespace detail {
/// Tells the next `Component` constructor whose it is.
void AnnounceHost(SceneObject& host);
}  // namespace detail

}  // namespace platform
