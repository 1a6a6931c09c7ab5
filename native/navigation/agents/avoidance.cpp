#include "native/navigation/agents/avoidance.h"

#include <algorithm>
#include <cmath>

namespace tarnvek::Nav {
namespace {

/// Stands in for a smaller divisor.
constexpr double kTiny = 1e-6;

/// The way out of the relative velocities that lead to a collision.
struct Escape {
    /// The least change of relative velocity that reaches their boundary.
    NVec change;
    /// The direction of the boundary there.
    NVec direction;
};

/// Two agents, as seen by the first.
struct Encounter {
    NVec offset;
    NVec relativeVelocity;
    /// The sum of their radii.
    double reach;
};

NVec RightOf(const NVec& v) { return {v.z, 0, -v.x}; }

/// They overlap already, and must be apart within one step.
Escape EscapeOverlap(const Encounter& encounter, double delta) {
    const double rate = 1 / std::max(delta, kTiny);
    const NVec fromCenter = encounter.relativeVelocity - encounter.offset * rate;
    const double length = std::max(fromCenter.Length(), kTiny);
    const NVec outward = fromCenter / length;
    return {outward * (encounter.reach * rate - length), RightOf(outward)};
}

/// The velocities that collide within `timeHorizon` form a cone whose tip is cut off by a circle.
Escape EscapeCone(const Encounter& encounter, double timeHorizon) {
    const auto& [offset, relativeVelocity, reach] = encounter;
    const double rate = 1 / std::max(timeHorizon, kTiny);
    const NVec fromCenter = relativeVelocity - offset * rate;
    const double toward = Dot(fromCenter, offset);
    if (toward < 0 && toward * toward > reach * reach * fromCenter.Sqr()) {
        const double length = fromCenter.Length();
        const NVec outward = fromCenter / std::max(length, kTiny);
        return {outward * (reach * rate - length), RightOf(outward)};
    }
    const double leg = std::sqrt(offset.Sqr() - reach * reach);
    const NVec side = Det(offset, fromCenter) > 0
                          ? NVec{offset.x * leg - offset.z * reach, 0, offset.x * reach + offset.z * leg}
                          : NVec{-offset.x * leg - offset.z * reach, 0, offset.x * reach - offset.z * leg};
    const NVec direction = side / offset.Sqr();
    return {direction * Dot(relativeVelocity, direction) - relativeVelocity, direction};
}

/// The faster agent gives way more, and one that does not avoid at all leaves everything to the other.
double ShareOfEscape(const MovingAgent& agent, const MovingAgent& other) {
    if (!other.Has(PhysicMode::UseRvo)) return 1;
    const double speed = std::max(Flat(agent.velocity).Length(), 0.001);
    const double otherSpeed = std::max(Flat(other.velocity).Length(), 0.001);
    return speed / (speed + otherSpeed);
}

bool Heeds(const MovingAgent& agent, const MovingAgent& other) {
    const float range = agent.data.neighborDistance + other.data.radius;
    return agent.data.id != other.data.id && std::abs(agent.pos.x - other.pos.x) < range &&
           std::abs(agent.pos.z - other.pos.z) < range;
}

OrcaLine LineAgainst(const MovingAgent& agent, const MovingAgent& other, double delta) {
    const Encounter encounter{Flat(other.pos - agent.pos), Flat(agent.velocity - other.velocity),
                              double{agent.data.radius} + other.data.radius};
    const Escape escape = encounter.offset.Sqr() > encounter.reach * encounter.reach
                              ? EscapeCone(encounter, agent.data.timeHorizon)
                              : EscapeOverlap(encounter, delta);
    return {Flat(agent.velocity) + escape.change * ShareOfEscape(agent, other), escape.direction};
}

}  // namespace

void Avoidance::Reserve(size_t lineCount) {
    orcaLines_.reserve(lineCount);
    projectedLines_.reserve(lineCount);
}

NVec Avoidance::Avoid(const MovingAgent& agent, std::span<MovingAgent* const> neighbours, ObstacleGrid& obstacles,
                      double delta) {
    orcaLines_.clear();
    if (agent.data.timeHorizonObst > 0) AddObstacleLines(agent, obstacles);
    const size_t obstacleCount = orcaLines_.size();
    for (const MovingAgent* other : neighbours) {
        if (Heeds(agent, *other)) orcaLines_.push_back(LineAgainst(agent, *other, delta));
    }

    // On a slope, part of the top speed goes into climbing.
    const NVec preferred = Flat(agent.preferred);
    const double fullSpeed = agent.preferred.Length();
    const double maxSpeed = agent.data.maxSpeed * (fullSpeed > 0 ? preferred.Length() / fullSpeed : 1);
    const NVec best = BestVelocity(orcaLines_, obstacleCount, maxSpeed, preferred, projectedLines_);
    const double progress = preferred.Sqr() < kTiny ? 0 : std::sqrt(best.Sqr() / preferred.Sqr());
    return {best.x, agent.preferred.y * progress, best.z};
}

/// The agent may approach each side only so fast that it would touch it at its time horizon.
void Avoidance::AddObstacleLines(const MovingAgent& agent, ObstacleGrid& obstacles) {
    const NVec pos = Flat(agent.pos);
    for (const int32_t index : obstacles.Near(pos, agent.data.obstDistance)) {
        const auto& [p, q] = obstacles.sides()[index];
        const NVec away = pos - Segment(pos, p, q, false);
        const double distance = away.Length();
        if (distance == 0 || distance > agent.data.obstDistance) continue;
        const NVec normal = away / distance;
        orcaLines_.push_back(
            {normal * (-(distance - agent.data.radius) / agent.data.timeHorizonObst), RightOf(normal)});
    }
}

}  // namespace tarnvek::Nav
