#pragma once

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
            entries_.resize(nodeCount + 1);
        }
        count_ = 0;
    }

    bool empty() const { return count_ == 0; }

    void Add(int32_t node, double score) {
        size_t slot = ++count_;
        for (; slot > 1 && entries_[slot / 2].score > score; slot /= 2) Put(slot, entries_[slot / 2]);
        Put(slot, {score, node});
    }

    int32_t Pop() {
        const int32_t root = entries_[1].node;
        const Entry last = entries_[count_--];
        size_t slot = 1;
        for (size_t child = 2; child <= count_; child = 2 * slot) {
            if (child < count_) child += !(entries_[child].score < entries_[child + 1].score);
            if (!(last.score >= entries_[child].score)) break;
            Put(slot, entries_[child]);
            slot = child;
        }
        Put(slot, last);
        slots_[root] = 0;
        return root;
    }

    /// Changes a node's score without moving it. Harmless for one that has been popped: it lands in the unused slot 0.
    void Rescore(int32_t node, double score) { entries_[slots_[node]].score = score; }

private:
    struct Entry {
        double score;
        int32_t node;
    };

    void Put(size_t slot, Entry entry) {
        entries_[slot] = entry;
        slots_[entry.node] = static_cast<uint32_t>(slot);
    }

    /// The root is slot 1, and the children of slot i are 2i and 2i + 1.
    std::vector<Entry> entries_;
    std::vector<uint32_t> slots_;
    size_t count_ = 0;
};

}  // namespace tarnvek::Nav
