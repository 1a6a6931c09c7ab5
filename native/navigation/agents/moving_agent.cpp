/*
 * Copies the caller's agent records into working agents for a step and writes the results back.
 * The tree links point into the pool, so they hold only until the pool is next filled.
 */
#include "native/navigation/agents/moving_agent.h"

#include <vector>

namespace tarnvek::Nav {

void MovingAgent::Reset(const cpp_agent& record) {
    data = record;
    pos = NVec::From(record.pos);
    velocity = NVec::From(record.velocity);
    preferred = NVec::From(record.prefVelocity);
    collided = layer = 0;
    // Tells the tree's Insert that there is no list to unlink from.
    node = -1;
    previous = next = nullptr;
}

void MovingAgent::WriteBack(cpp_agent& record) const {
    record.triangle = data.triangle;
    // Mode and time horizon carry results on the way out, so a caller that reuses the record must
    // set both again.
    record.mode = collided;
    record.timeHorizon = layer;
    record.pos = pos.Export();
    record.velocity = velocity.Export();
}

std::span<MovingAgent> Pooled(const cpp_agent* records, int32_t count) {
    thread_local std::vector<MovingAgent> agentPool;
    if (agentPool.size() < static_cast<size_t>(count)) agentPool.resize(count);
    for (int32_t i = 0; i < count; ++i) agentPool[i].Reset(records[i]);
    return std::span(agentPool).first(count);
}

}  // namespace tarnvek::Nav
