#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

namespace platform {

/// Marks for authoring tools. The engine stores them and acts on none.
enum class HideFlags : int32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
};

/// The base of engine objects: scene objects, components, data objects, materials, meshes, textures.
///
/// The object table owns them all; everyone else holds a `Ref`. Make one with `Create` and end it with `Destroy`.
/// Main thread only.
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Positive, rising in order of creation, never reused.
    int32_t instanceId() const { return instanceId_; }

    virtual const std::string& name() const { return name_; }
    virtual void setName(std::string name) { name_ = std::move(name); }

    /// The name and, in brackets, the type.
    virtual std::string ToString() const;

    /// True from the moment its destruction begins, while references to it are still true for a little longer.
    bool isBeingDestroyed() const { return stage_ != Stage::Alive; }

    HideFlags hideFlags = HideFlags::None;

protected:
    Object();

    /// Runs once, when the object is destroyed and references to it are still true: the place to let go of other
    /// objects. The destructor runs later, between frames.
    virtual void Dismantle() {}

private:
    template <class T>
    friend class Ref;
    friend class ObjectTable;

    enum class Stage : uint8_t { Alive, Dismantling, Destroyed };

    detail::ObjectHandle handle_;
    int32_t instanceId_ = 0;
    Stage stage_ = Stage::Alive;
    std::string name_;
};

namespace detail {
/// Tells the next `Object` constructor that the table is to own it.
void AnnounceCreation();
}  // namespace detail

/// Makes an engine object. Scene objects and components have their own ways: `SceneObject::Create`, `AddComponent`.
template <std::derived_from<Object> T, class... Arguments>
Ref<T> Create(Arguments&&... arguments) {
    detail::AnnounceCreation();
    return new T(std::forward<Arguments>(arguments)...);
}

/// Destroys the object at the end of the frame. Until then nothing about it changes. None is ignored.
void Destroy(Ref<Object> object);

/// Destroys the object now. Its memory stays until the end of the frame, so a handler may destroy its own object.
/// None is ignored.
void DestroyImmediate(Ref<Object> object);

namespace detail {
std::vector<Object*> LiveObjects(bool (*wanted)(Object*));
}

/// Every live object of a class or interface, oldest first: inactive ones and templates too. Walks the whole table.
template <class T>
std::vector<Ref<T>> AllObjects() {
    std::vector<Ref<T>> found;
    for (Object* object :
         detail::LiveObjects([](Object* candidate) { return dynamic_cast<T*>(candidate) != nullptr; })) {
        found.emplace_back(dynamic_cast<T*>(object));
    }
    return found;
}

}  // namespace platform
