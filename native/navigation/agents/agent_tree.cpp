/*
 * Files agents in a fixed-depth quadtree, so that a query visits only the quadrants near it.
 * Insert walks down from the root, marks the children it passes and links the agent into the list
 * of the node where it stops. Collect and Clear follow those marks, so a node below an unmarked
 * child must hold no agents. The lists run through the agents' own fields, which means that an
 * agent must stay at its address while it is filed.
 */
#include "native/navigation/agents/agent_tree.h"

#include <bit>

namespace tarnvek::Nav {
namespace {

// The sum of the levels 0 to 6: 1 + 4 + 16 + ... + 4096 = 5461, or (4 * 4096 - 1) / 3.
constexpr int kMaxDepth = 6;
constexpr size_t kNodeCount = ((size_t{4} << 2 * kMaxDepth) - 1) / 3;

int32_t ChildOf(int32_t node, int slot) { return 4 * node + 1 + slot; }

/// Picks `lowBits` when the lower half of a span overlaps (`min`, `max`), and `highBits` when the upper half does.
unsigned HalvesOverlapping(double start, double size, double min, double max, unsigned lowBits, unsigned highBits) {
    const double half = size / 2, middle = start + half;
    // Strict comparisons: a box that merely touches an edge does not overlap.
    const bool low = (start < max) & (min < middle);
    const bool high = (middle < max) & (min < middle + half);
    return low * lowBits | high * highBits;
}

}  // namespace

// Bit 0 of the slot picks the upper half in x, bit 1 the upper half in z. Slot 2 is thus low in x
// and high in z.
AgentTree::Quadrant AgentTree::Quadrant::Child(int slot) const {
    return {ChildOf(node, slot), x + slot % 2 * (w / 2), z + slot / 2 * (h / 2), w / 2, h / 2};
}

// Slots 0 and 2 are low in x, 0 and 1 low in z. A box in the upper x half and the lower z half
// gives 1010 & 0011 = 0010, which is slot 1.
unsigned AgentTree::Quadrant::ChildrenOverlapping(const FlatBox& box) const {
    return HalvesOverlapping(x, w, box.minX, box.maxX, 0b0101, 0b1010) &
           HalvesOverlapping(z, h, box.minZ, box.maxZ, 0b0011, 0b1100);
}

AgentTree::AgentTree(const NVec& min, const NVec& max)
    : root_{0, min.x, min.z, max.x - min.x, max.z - min.z}, nodes_(kNodeCount) {}

void AgentTree::Clear(int32_t node) {
    for (unsigned used = nodes_[node].usedChildren; used != 0; used &= used - 1) {
        Clear(ChildOf(node, std::countr_zero(used)));
    }
    nodes_[node] = {};
}

void AgentTree::Insert(MovingAgent& agent) {
    const FlatBox square = agent.Square();
    Quadrant quadrant = root_;
    // Where several children overlap, the lowest slot wins. A square that overlaps none, such as
    // one outside the root's ground, stays in the node reached so far.
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        const unsigned overlapping = quadrant.ChildrenOverlapping(square);
        if (overlapping == 0) break;
        const int slot = std::countr_zero(overlapping);
        nodes_[quadrant.node].usedChildren |= 1 << slot;
        quadrant = quadrant.Child(slot);
    }
    // Returning here also keeps the agent's place in the list, and with it the order of query
    // results.
    if (quadrant.node == agent.node) return;
    if (agent.node >= 0) Unlink(agent);
    Append(agent, quadrant.node);
}

// Leaves the agent's own links and node stale, so Append must follow. The marks on the path stay
// set, which costs later queries a visit but loses nothing.
void AgentTree::Unlink(MovingAgent& agent) {
    Node& list = nodes_[agent.node];
    (agent.previous ? agent.previous->next : list.first) = agent.next;
    (agent.next ? agent.next->previous : list.last) = agent.previous;
}

void AgentTree::Append(MovingAgent& agent, int32_t node) {
    Node& list = nodes_[node];
    agent.node = node;
    agent.previous = list.last;
    agent.next = nullptr;
    (list.last ? list.last->next : list.first) = &agent;
    list.last = &agent;
}

void AgentTree::Query(const NVec& center, double radius, std::vector<MovingAgent*>& result) const {
    result.clear();
    const FlatBox box = FlatBox::Around(center, radius);
    if (box.Overlap({root_.x, root_.z, root_.x + root_.w, root_.z + root_.h})) Collect(root_, box, result);
}

void AgentTree::Collect(const Quadrant& quadrant, const FlatBox& box, std::vector<MovingAgent*>& result) const {
    const Node& node = nodes_[quadrant.node];
    for (MovingAgent* agent = node.first; agent; agent = agent->next) {
        if (agent->Square().Overlap(box)) result.push_back(agent);
    }
    // Lowest slot first, after the node's own list.
    for (unsigned slots = node.usedChildren & quadrant.ChildrenOverlapping(box); slots != 0; slots &= slots - 1) {
        Collect(quadrant.Child(std::countr_zero(slots)), box, result);
    }
}

}  // namespace tarnvek::Nav
