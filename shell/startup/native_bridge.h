#pragma once

#include <string>

#include "framework/assets/bridge/native_form.h"

namespace shell {

/// The scene component that the Android host talks to by its object's name: replies to the framework's forms come
/// through the inherited `Call`, and the host's own commands through `OnAndroidCall`. Main thread only.
class NativeBridge : public keln::NativeBridge_Dll {
public:
    /// Answers one command of the host as the client answers its own forms. Text that is no JSON object is logged as
    /// an error and answers nothing; what answering it throws reaches the caller.
    void OnAndroidCall(std::string json);
};

}  // namespace shell
