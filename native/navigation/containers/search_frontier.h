#pragma once

#include <cstdint>
#include <vector>

#include "native/navigation/containers/id_set.h"
#include "native/navigation/containers/min_heap.h"

namespace tarnvek::Nav {

/// The bookkeeping of an A* search over triangles or tiles: at most one node per id, and the queue of those not yet
/// expanded. A Node has the fields `g`, `h` and `parent`. Nodes stay where they are until the next `Reset`.
template <typename Node>
class SearchFrontier {
public:
    void Reset(size_t idCount) {
        if (numbers_.size() < idCount) numbers_.resize(idCount);
        known_.Reset(idCount);
        open_.Reset(idCount);
        nodes_.clear();
        nodes_.reserve(idCount);
    }

    size_t nodeCount() const { return nodes_.size(); }
    bool hasOpenNodes() const { return !open_.empty(); }

    Node* Find(int32_t id) { return known_.Contains(id) ? &nodes_[numbers_[id]] : nullptr; }

    /// Enters and queues the node of an id that has none yet.
    const Node& Open(int32_t id, const Node& node) {
        const auto number = static_cast<int32_t>(nodes_.size());
        known_.Insert(id);
        numbers_[id] = number;
        open_.Add(number, node.g + node.h);
        return nodes_.emplace_back(node);
    }

    const Node& PopLowest() { return nodes_[open_.Pop()]; }

    /// Makes `parent` the way to `node` if the cost `g` lowers its score. The node is not queued again.
    bool Improve(Node& node, const Node& parent, double g) {
        if (!(g + node.h < node.h + node.g)) return false;
        node.g = g;
        node.parent = &parent;
        open_.Rescore(static_cast<int32_t>(&node - nodes_.data()), g + node.h);
        return true;
    }

private:
    IdSet known_;
    /// By id, where `known_`: the place in `nodes_`, which fills in order of discovery to keep the working set small.
    std::vector<int32_t> numbers_;
    std::vector<Node> nodes_;
    MinHeap open_;
};

}  // namespace tarnvek::Nav
