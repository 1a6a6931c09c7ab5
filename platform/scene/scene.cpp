/*
 * Creates, lists and unloads scenes, with the loaded list, the active scene and the persistent
 * scene in one shared record. Load links all roots into the new scene before it refreshes their
 * activity. The persistent scene is never entered in the loaded list, so a single load leaves it
 * standing.
 */
#include "platform/scene/scene.h"

#include <fmt/core.h>

#include "platform/core/error.h"

namespace platform {
namespace {

// Unloading does not edit this record: a destroyed scene's reference equals null, and the readers
// below drop or replace it.
struct Scenes {
    std::vector<Ref<Scene>> loaded;
    Ref<Scene> active;
    Ref<Scene> persistent;
};

Scenes& GetScenes() {
    static Scenes scenes;
    return scenes;
}

Ref<Scene> CreateScene(std::string name) {
    const Ref<Scene> scene = Create<Scene>();
    scene->setName(std::move(name));
    return scene;
}

void UnloadAll() {
    // A handler may load a scene meanwhile, which then has to go too.
    for (bool again = true; std::exchange(again, false);) {
        for (const Ref<Scene> scene : Scene::Loaded()) {
            // A scene already being destroyed further up the stack does not ask for another pass,
            // or the loop might not end.
            again = again || (scene && !scene->isBeingDestroyed());
            DestroyImmediate(scene);
        }
    }
}

}  // namespace

Ref<Scene> Scene::Load(std::string name, std::span<const Ref<SceneObject>> roots, LoadMode mode) {
    // Checked before anything is unloaded, so a refused load leaves the current scenes alone.
    for (const Ref<SceneObject> root : roots) {
        if (root->siblings())
            throw ArgumentError(fmt::format("Cannot load {}: {} is not the root of a template", name, root->name()));
    }
    if (mode == LoadMode::Single) UnloadAll();

    const Ref<Scene> scene = CreateScene(std::move(name));
    GetScenes().loaded.push_back(scene);
    if (mode == LoadMode::Single) GetScenes().active = scene;

    for (const Ref<SceneObject> root : roots) {
        if (root) root->Link(nullptr, scene.get());
    }
    SceneObject::RefreshActivity(scene->roots_);
    return scene;
}

std::vector<Ref<Scene>> Scene::Loaded() {
    std::erase(GetScenes().loaded, nullptr);
    return GetScenes().loaded;
}

std::span<const Ref<Scene>> Scene::LoadedInPlace() {
    std::erase(GetScenes().loaded, nullptr);
    return GetScenes().loaded;
}

Ref<Scene> Scene::Active() {
    Ref<Scene>& active = GetScenes().active;
    // Additive, so that nothing is unloaded; the new scene becomes active by this assignment, not
    // in Load.
    if (!active) active = Loaded().empty() ? Load("Untitled", {}, LoadMode::Additive) : Loaded().front();
    return active;
}

Ref<Scene> Scene::Persistent() {
    Ref<Scene>& persistent = GetScenes().persistent;
    if (!persistent) persistent = CreateScene("Persistent");
    return persistent;
}

void Scene::Take(Ref<SceneObject> object) {
    SceneObject& root = *object->transform()->root()->sceneObject();
    // A tree that is already here keeps its place among the roots.
    if (root.scene_ == this) return;
    root.Link(nullptr, this);
    root.RefreshActivity();
}

}  // namespace platform
