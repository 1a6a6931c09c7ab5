#pragma once

#include "framework/runtime/ticker/entity.h"
#include "platform/math/vector.h"

namespace keln {

/// A pluggable part of a complex entity (movement, effects, sensors). The entity owns it while it is attached; the
/// entity it is given is a back link and does not own. Main thread.
class IAuxiliary {
public:
    virtual ~IAuxiliary() = default;
    virtual void SetEntity(IEntity* entity) = 0;
    virtual void Enter() = 0;
    virtual void Exit() = 0;
};

/// Ticked by its entity after the controller.
class IAuxInternalTick : public IAuxiliary, public ITicker {};

/// Ticked by some other ticker of script code; the entity never ticks it.
class IAuxGlobalTick : public IAuxiliary, public ITicker {};

/// An auxiliary with a position of its own.
class IAuxSidePosition : public IAuxiliary {
public:
    virtual Vector3 position() const = 0;
};

}  // namespace keln
