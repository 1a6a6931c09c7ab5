#include "platform/scene/component.h"

#include "platform/core/error.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

constinit SceneObject* announcedHost = nullptr;

}  // namespace

void detail::AnnounceHost(SceneObject& host) { announcedHost = &host; }

Component::Component() : host_(std::exchange(announcedHost, nullptr)) {
    if (!host_) throw InvalidOperationError("A component must be made with AddComponent");
}

Ref<SceneObject> Component::sceneObject() const { return host_; }

Ref<Transform> Component::transform() const { return host_->transform(); }

const std::string& Component::name() const { return host_->name(); }

void Component::setName(std::string name) { host_->setName(std::move(name)); }

void Component::Dismantle() {
    // An object that is going down keeps its list, so that its components still find each other while they end.
    if (!host_->isBeingDestroyed()) std::erase(host_->components_, this);
    host_->NoteTreeChange();
}

}  // namespace platform
