#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tarnvek::Nav {

/// The open list of a search: node numbers ordered by score, each added at most once.
///
/// The right child wins a tie, and a node whose score improves stays where it is. Paths must come out the same on
/// every device, so this is not std::priority_queue.
class MinHeap {
public:
    /// Empties the heap and makes room for the nodes 0 to `nodeCount` - 1.
    void Reset(size_t nodeCount) {
        if (slots_.size() < nodeCount) {
            slots_.resize(nodeCount);
            keys_.resize(nodeCount + 1);
            nodes_.resize(nodeCount + 1);
        }
        count_ = 0;
    }

    bool empty() const { return count_ == 0; }

    void Add(int32_t node, double score) {
        const Key key = KeyOf(score);
        size_t slot = ++count_;
        for (; slot > 1 && keys_[slot / 2] > key; slot /= 2) Put(slot, keys_[slot / 2], nodes_[slot / 2]);
        Put(slot, key, node);
    }

    int32_t Pop() {
        const int32_t root = nodes_[1];
        const size_t last = count_--;
        const Key key = keys_[last];
        size_t slot = 1;
        for (size_t child = 2; child < last; child = 2 * slot) {
            if (child + 1 < last) child += keys_[child] >= keys_[child + 1];
            if (key < keys_[child]) break;
            Put(slot, keys_[child], nodes_[child]);
            slot = child;
        }
        Put(slot, key, nodes_[last]);
        slots_[root] = 0;
        return root;
    }

    /// Changes a node's score without moving it. Harmless for one that has been popped: it lands in the unused slot 0.
    void Rescore(int32_t node, double score) { keys_[slots_[node]] = KeyOf(score); }

private:
    using Key = uint64_t;

    /// An integer in the same order as the score, NaN last: sifting waits on comparisons, and these are quicker.
    static Key KeyOf(double score) {
        constexpr Key kSign = Key{1} << 63;
        if (std::isnan(score)) return ~Key{0};
        const Key bits = std::bit_cast<Key>(score);
        return score < 0 ? ~bits : bits | kSign;
    }

    void Put(size_t slot, Key key, int32_t node) {
        keys_[slot] = key;
        nodes_[slot] = node;
        slots_[node] = static_cast<uint32_t>(slot);
    }

    /// By slot. The root is slot 1, and the children of slot i are 2i and 2i + 1.
    std::vector<Key> keys_;
    std::vector<int32_t> nodes_;
    /// By node.
    std::vector<uint32_t> slots_;
    size_t count_ = 0;
};

}  // namespace tarnvek::Nav
