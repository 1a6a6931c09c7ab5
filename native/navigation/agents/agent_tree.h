#pragma once

#include <cstdint>
#include <vector>

#include "native/navigation/agents/moving_agent.h"
#include "native/navigation/geometry/flat_box.h"

namespace tarnvek::Nav {

/// A quadtree of the agents of one step, owned by the scene. All of its nodes exist from the start and its lists run
/// through the agents themselves, so it never allocates again.
///
/// An agent sinks into the first quadrant that its square touches, which need not hold its centre. Which agents a
/// query finds, and in what order, follows from that and shapes the result of a step.
class AgentTree {
public:
    AgentTree(const NVec& min, const NVec& max);

    /// Forgets the agents without touching them: they may be long gone.
    void Clear() { Clear(0); }

    /// Places an agent, or moves it to where it now belongs.
    void Insert(MovingAgent& agent);

    /// Replaces `result` by the agents whose squares overlap the square `center` ± `radius`, in nodes that do too.
    void Query(const NVec& center, double radius, std::vector<MovingAgent*>& result) const;

private:
    struct Node {
        MovingAgent* first = nullptr;
        MovingAgent* last = nullptr;
        /// Bit i is set when an agent has been placed in or below child i since the last `Clear`.
        uint8_t usedChildren = 0;
    };

    /// A node and the ground that it covers.
    struct Quadrant {
        int32_t node;
        double x, z, w, h;

        Quadrant Child(int slot) const;
        /// Bit i is set when child i overlaps the box.
        unsigned ChildrenOverlapping(const FlatBox& box) const;
    };

    void Clear(int32_t node);
    void Unlink(MovingAgent& agent);
    void Append(MovingAgent& agent, int32_t node);
    void Collect(const Quadrant& quadrant, const FlatBox& box, std::vector<MovingAgent*>& result) const;

    Quadrant root_;
    /// Level by level: the children of node n are 4n + 1 to 4n + 4.
    std::vector<Node> nodes_;
};

}  // namespace tarnvek::Nav
