#pragma once

// Points at which the navigation targets question what they loaded: spread over the scene's bounds, a little beyond
// them, and a few that are off every map. They are drawn from the file's own bytes, so that a kept input always asks
// the same questions.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "native/tarnvek.h"

namespace fuzz {

class QueryPoints {
public:
    QueryPoints(const uint8_t* data, size_t size, const cpp_rect& bounds) : bounds_(bounds) {
        state_ = 0xcbf29ce484222325u;
        for (size_t i = 0; i < size; ++i) state_ = (state_ ^ data[i]) * 0x100000001b3u;
        if (!std::isfinite(bounds_.x) || !std::isfinite(bounds_.y) || !std::isfinite(bounds_.w) ||
            !std::isfinite(bounds_.h))
            bounds_ = {-10, -10, 20, 20};
    }

    /// A point on the ground plan; one in sixteen lies far off or is not a number.
    cpp_vector3 Next() {
        const uint32_t pick = Bits();
        if (pick % 16 == 0) {
            constexpr float kOff[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                      -1e30f, 1e30f};
            return {kOff[(pick >> 4) % 4], 0, Along(bounds_.y, bounds_.h), -1};
        }
        return {Along(bounds_.x, bounds_.w), Along(-5, 10), Along(bounds_.y, bounds_.h), -1};
    }

    /// A direction of length up to 2, or nothing at all.
    cpp_vector3 Direction() {
        if (Bits() % 8 == 0) return {0, 0, 0, -1};
        return {Along(-2, 4), Along(-1, 2), Along(-2, 4), -1};
    }

    /// A walker with random PhysicMode bits.
    cpp_agent Agent(int64_t id) {
        cpp_agent agent{};
        agent.id = id;
        agent.triangle = -1;
        agent.weight = 1 + Unit();
        agent.radius = 0.1f + Unit();
        agent.maxSpeed = 3 * Unit();
        agent.mode = static_cast<int16_t>(Bits() % 16);
        agent.pos = Next();
        agent.prefVelocity = Direction();
        agent.velocity = Direction();
        agent.neighborDistance = 5;
        agent.timeHorizon = 2;
        agent.timeHorizonObst = 0.5f;
        agent.obstDistance = 2;
        return agent;
    }

    cpp_bullet Bullet() {
        return {.id = 1,
                .triangle = -1,
                .useGravity = 1,
                .useCollide = 1,
                .stopped = 0,
                .prevPosition = Next(),
                .position = Next()};
    }

    float Unit() { return static_cast<float>(Bits() >> 8) / static_cast<float>(1u << 24); }
    uint32_t Bits() {
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return static_cast<uint32_t>(state_ >> 33);
    }

private:
    float Along(float start, float length) { return start - 0.1f * length + 1.2f * length * Unit(); }

    cpp_rect bounds_;
    uint64_t state_;
};

/// Three steps of six agents, two of which share an id, and two bullets. `update` is the scene's agent step.
template <typename Update>
void StepCrowd(QueryPoints& points, Update update) {
    std::vector<cpp_agent> agents;
    for (int64_t id = 0; id < 6; ++id) agents.push_back(points.Agent(id % 5));
    std::vector<cpp_bullet> bullets{points.Bullet(), points.Bullet()};
    for (int step = 0; step < 3; ++step) {
        update(cpp_rvo{.delta = 0.1f}, agents.data(), static_cast<int32_t>(agents.size()), bullets.data(),
               static_cast<int32_t>(bullets.size()));
        // A step writes results into these two.
        for (cpp_agent& agent : agents) {
            agent.mode = static_cast<int16_t>(points.Bits() % 16);
            agent.timeHorizon = 2;
        }
    }
}

}  // namespace fuzz
