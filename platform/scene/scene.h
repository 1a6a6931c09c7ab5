#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/scene/scene_object.h"

namespace platform {

enum class LoadMode {
    /// Unloads every loaded scene first, and becomes the active one.
    Single,
    Additive,
};

/// A named set of object trees that are loaded and unloaded together. To unload one, `Destroy` it. Main thread only.
class Scene final : public Object {
public:
    /// Makes a scene of the given templates, which are moved in, not copied. All are in place before the first wakes.
    static Ref<Scene> Load(std::string name, std::span<const Ref<SceneObject>> roots = {},
                           LoadMode mode = LoadMode::Single);
    /// Oldest first, without the persistent one.
    static std::vector<Ref<Scene>> Loaded();
    /// The same without a copy, for walks that must not allocate: good until a scene is loaded or unloaded.
    static std::span<const Ref<Scene>> LoadedInPlace();

    /// Where new objects go. When it is unloaded the oldest loaded scene follows it; with none, an untitled one is
    /// made.
    static Ref<Scene> Active();
    /// Holds the objects that survive scene loads.
    static Ref<Scene> Persistent();

    std::vector<Ref<SceneObject>> roots() const { return {roots_.begin(), roots_.end()}; }
    /// The same without a copy: good until a root comes or goes.
    std::span<SceneObject* const> rootObjects() const { return roots_; }
    /// Moves the whole tree that `object` belongs to into this scene.
    void Take(Ref<SceneObject> object);

private:
    friend class SceneObject;

    void Dismantle() override { SceneObject::DestroyAll(roots_); }

    std::vector<SceneObject*> roots_;
};

/// Lets the object, with the tree that it belongs to, survive scene loads.
inline void KeepAcrossScenes(Ref<SceneObject> object) { Scene::Persistent()->Take(object); }

}  // namespace platform
