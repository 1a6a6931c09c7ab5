/*
 * Delivers a text to a method known by name: it finds the object, goes through its components,
 * keeps the instance methods of that name that can take one text, and lets Invoke call from among
 * them.
 */
#include "platform/scene/message.h"

#include <fmt/core.h>

#include "platform/core/log.h"
#include "platform/reflect/type.h"
#include "platform/scene/scene_object.h"

namespace platform {

bool SendMessage(std::string_view objectName, std::string_view method, std::string_view text) {
    const Ref<SceneObject> object = SceneObject::Find(objectName);
    if (!object) {
        Log::Error(fmt::format("The message {} is lost: there is no active object named {}", method, objectName));
        return false;
    }

    const Value arguments[] = {text};
    bool received = false;
    for (const Ref<Component> component : object->GetComponents<Component>()) {
        // An earlier receiver may have destroyed this component.
        if (!component) continue;
        std::vector<const Method*> overloads = Type::Of(*component).FindMethods(method);
        // A negative score rules an overload out for this argument.
        std::erase_if(overloads,
                      [&](const Method* overload) { return overload->isStatic || overload->Score(arguments) < 0; });
        if (overloads.empty()) continue;
        // Set before the call, so a receiver that throws still counts as having received the
        // message.
        received = true;
        Log::Guard(component, [&] { Invoke(overloads, component, arguments); });
    }
    if (!received)
        Log::Error(fmt::format("The message {} is lost: no component of {} takes it", method, objectName), object);
    return received;
}

}  // namespace platform
