#pragma once

#include <span>

#include "platform/reflect/type.h"
#include "platform/scene/behaviour.h"

namespace shell {

/// Names the types that game code uses but no client code does, so that they stay in the client for it. Main thread.
class AOTUsing : public platform::Behaviour {
public:
    /// In a fixed order.
    static std::span<const platform::Type* const> usingTypes();

protected:
    /// Logs "start " and the short name of each kept type, in order.
    void OnStart() override;
};

}  // namespace shell
