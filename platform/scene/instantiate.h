#pragma once

#include "platform/scene/scene_object.h"

namespace platform {

namespace detail {
Ref<Object> Instantiate(Object& original, Ref<Transform> parent);
}

/// Copies a scene object with its components and descendants, or a data object. For a component it copies the
/// component's object and gives the matching component. The copy's name ends in "(Clone)". Main thread only.
///
/// What is copied is the registered stored members; references within the tree lead to their copies, and others stay as
/// they are. The copy keeps its local placement, under `parent` or else at the top of the active scene, and wakes there
/// once it is complete. Throws, and leaves nothing behind, when a class in it is not registered.
template <class T>
Ref<T> Instantiate(Ref<T> original, Ref<Transform> parent = {}) {
    return detail::Instantiate(*Ref<Object>(original), parent).template As<T>();
}

}  // namespace platform
