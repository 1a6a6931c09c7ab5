#pragma once

#include <typeindex>
#include <typeinfo>

#include "framework/foundation/vocabulary.h"

namespace keln {
namespace detail {

/// The one object of `key` in the process, made by `make` the first time any code module asks, from any thread.
/// It is never destroyed: pools may still be used by the destructors of other process-wide state.
void* SharedInstance(std::type_index key, void* (*make)());

}  // namespace detail

/// The one `T` of the process, for state that a template would otherwise hold once in every code module (modules are
/// built with hidden visibility, so each keeps its own copy of a template's statics).
template <class T>
T& SharedInstanceOf() {
    // Each module caches the address in its own copy of this static; all copies point at the same object.
    static T& instance = *static_cast<T*>(detail::SharedInstance(typeid(T), []() -> void* { return new T(); }));
    return instance;
}

}  // namespace keln
