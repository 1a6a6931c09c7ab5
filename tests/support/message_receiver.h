#pragma once

#include <string>
#include <vector>

#include "platform/core/thread.h"
#include "platform/reflect/registration.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene_object.h"

namespace support {

/// Keeps the texts that are sent to its method "Call".
struct MessageReceiver : platform::Behaviour {
    /// On a new scene object. The platform's types must be registered.
    static platform::Ref<MessageReceiver> Named(std::string objectName) {
        using namespace platform;
        if (!Module::Find("receivers")) {
            RegisterClass<MessageReceiver, Behaviour>(Module::Create("receivers"), "receivers.MessageReceiver")
                .Method("Call", &MessageReceiver::Call);
        }
        return SceneObject::Create(std::move(objectName))->AddComponent<MessageReceiver>();
    }

    void Call(const std::string& text) { texts.push_back(platform::IsMainThread() ? text : "off the main thread"); }

    std::vector<std::string> texts;
};

}  // namespace support
