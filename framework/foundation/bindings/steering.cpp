#include "framework/foundation/bindings/steering.h"

#include <algorithm>

#include "platform/core/error.h"

namespace keln {
namespace {

/// The unit vector along `d`, or zero for one too short to have a direction.
Vector3 Direction(Vector3 d, float dist) { return dist > 1e-5f ? d / dist : Vector3(); }

const ISteerEntity& Require(const std::shared_ptr<ISteerEntity>& entity) {
    if (!entity) throw InvalidOperationError("A steering force needs an entity");
    return *entity;
}

}  // namespace

Vector3 SteeringSeek::Calc(Vector3 target) {
    const ISteerEntity& self = Require(entity);
    if (slow < 0.001f) slow = 0.001f;
    const Vector3 d = target - self.position();
    const float dist = d.magnitude();
    Vector3 desired = Direction(d, dist) * self.maxSpeed();
    if (dist < slow) desired = desired * (dist / slow);
    return desired - self.velocity();
}

Vector3 SteeringSeperation::Calc(std::span<const std::shared_ptr<ISteerEntity>> neighbours) const {
    const ISteerEntity& self = Require(entity);
    Vector3 sum;
    for (const std::shared_ptr<ISteerEntity>& neighbour : neighbours) {
        if (!neighbour || neighbour.get() == &self) continue;
        const Vector3 d = self.position() - neighbour->position();
        const float dist = d.magnitude();
        sum = sum + Direction(d, dist) / std::max(dist, 0.001f);
    }
    return sum;
}

}  // namespace keln
