#pragma once

#include <span>
#include <vector>

#include "native/navigation/agents/linear_programs.h"
#include "native/navigation/agents/moving_agent.h"
#include "native/navigation/agents/obstacle_grid.h"

namespace tarnvek::Nav {

/// Reciprocal avoidance in the ground plane: each obstacle side and each neighbour forbids a half-plane of velocities,
/// and the agent takes the best that is left. Kept between steps for its storage; one thread at a time.
class Avoidance {
public:
    /// Makes room for this many obstacle sides and neighbours together.
    void Reserve(size_t lineCount);

    /// The agent's new velocity. It climbs in proportion to its progress over the ground.
    NVec Avoid(const MovingAgent& agent, std::span<MovingAgent* const> neighbours, ObstacleGrid& obstacles,
               double delta);

private:
    void AddObstacleLines(const MovingAgent& agent, ObstacleGrid& obstacles);

    std::vector<OrcaLine> orcaLines_;
    std::vector<OrcaLine> projectedLines_;
};

}  // namespace tarnvek::Nav
