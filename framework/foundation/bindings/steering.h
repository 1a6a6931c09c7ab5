#pragma once

#include <memory>
#include <span>

#include "framework/foundation/vocabulary.h"
#include "platform/math/vector.h"

namespace keln {

/// Something that moves, as the steering forces see it.
class ISteerEntity {
public:
    virtual ~ISteerEntity() = default;

    virtual Vector3 position() const = 0;
    virtual Vector3 velocity() const = 0;
    virtual float maxSpeed() const = 0;
};

/// The force that takes an entity to a target at its top speed, slowing down within `slow` of it. One thread.
class SteeringSeek {
public:
    std::shared_ptr<ISteerEntity> entity;
    /// The slow-down radius; below 0.001 it is raised to that when used.
    float slow = 0;

    /// The wanted velocity less the present one.
    Vector3 Calc(Vector3 target);
};

/// The force that keeps an entity away from its neighbours, stronger the nearer they are. One thread.
class SteeringSeperation {
public:
    std::shared_ptr<ISteerEntity> entity;

    /// The entity itself may be among the neighbours; it is skipped.
    Vector3 Calc(std::span<const std::shared_ptr<ISteerEntity>> neighbours) const;
};

}  // namespace keln
