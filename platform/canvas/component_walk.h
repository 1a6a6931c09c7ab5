#pragma once

#include "platform/scene/behaviour.h"

namespace platform {

/// Calls `action` with each component of the object that is a `T` and is not a disabled behaviour, in their order.
/// It allocates nothing, and `action` may add and destroy components.
template <class T, class Action>
void ForEachEnabled(const SceneObject& object, Action action) {
    // The first is the transform.
    for (size_t index = 1; index < object.components().size();) {
        Component* component = object.components()[index];
        if (T* match = dynamic_cast<T*>(component)) {
            const auto* behaviour = dynamic_cast<const Behaviour*>(component);
            if (!behaviour || (behaviour->enabled() && !behaviour->isBeingDestroyed())) action(*match);
        }
        const auto now = object.components();
        if (index < now.size() && now[index] == component) ++index;
    }
}

/// The first of them, or null.
template <class T>
T* FindEnabled(const SceneObject& object) {
    T* found = nullptr;
    ForEachEnabled<T>(object, [&](T& match) { found = found ? found : &match; });
    return found;
}

/// The object's component of a final class, enabled or not, unless it is being destroyed. Faster than the above.
template <class T>
requires std::is_final_v<T> T* FindExactly(const SceneObject& object) {
    for (Component* component : object.components()) {
        if (typeid(*component) == typeid(T) && !component->isBeingDestroyed()) return static_cast<T*>(component);
    }
    return nullptr;
}

}  // namespace platform
