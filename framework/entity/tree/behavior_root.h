#pragma once

#include <memory>

#include "framework/entity/tree/behavior_tree.h"

namespace keln {

namespace detail {
/// Every node from `root` down, the root included: the size of a work data for its tree. A failure is logged with
/// the tree's name and raised again; `count` then holds what was counted so far.
void CountTreeNodes(const TreeCore& root, int32_t& count);
}  // namespace detail

/// The top of a tree: runs its enabled children in parallel, and pools the work data of the tree's runs. A run takes
/// one with `GetWorkData` and hands it back with `BackWorkData`, which resets every context in it. The pool is the one
/// place with a lock: any thread may take and give back.
template <class I, class O>
class BehaviorTree_Root : public BehaviorTree<I, O> {
public:
    using Node = BehaviorTree<I, O>;

    void OnStart(I& input, O& /*output*/) override { this->SetStatus(input, CompStatus::RUNING); }
    BehaviorStatus OnUpdate(I& input, O& output) override { return UpdateAsRoot(*this, input, output); }

    /// The children of `node` in parallel, as a parallel composite runs them, without a status of its own.
    static BehaviorStatus UpdateAsRoot(const Node& node, I& input, O& output) {
        return Node::ParallelPass(node, input, output);
    }

    /// A spare work data of the tree, or a new one with a slot for each node.
    std::shared_ptr<BtWorkData> GetWorkData() {
        countAll();
        return _stack.Get();
    }
    /// None is ignored; one of another tree raises "Queue.length {0} not match the tree's cound all {1}". The same one
    /// twice in a row is logged and pooled once.
    void BackWorkData(std::shared_ptr<BtWorkData> workData) {
        if (!workData) return;
        countAll();
        _stack.Back(std::move(workData));
    }

    /// The nodes of the tree, counted on first need; -1 before.
    int32_t countAll() {
        if (_countAll == -1) {
            _countAll = 0;
            // A failed count keeps what it counted, and later work data are sized by that.
            try {
                detail::CountTreeNodes(*this, _countAll);
            } catch (const std::exception&) {
                _stack.setTreeSize(_countAll);
                throw;
            }
            _stack.setTreeSize(_countAll);
        }
        return _countAll;
    }
    /// How many spare work data wait.
    int32_t spareWorkData() const { return _stack.countInactive(); }

protected:
    BehaviorTree_Root() = default;

private:
    int32_t _countAll = -1;
    BtWorkDataPool _stack;
};

}  // namespace keln
