#pragma once

#include <concepts>
#include <memory>
#include <string>

#include "framework/assets/trees/tree_core.h"
#include "framework/entity/core/bt_work_data.h"
#include "framework/entity/tree/node_contexts.h"
#include "platform/core/error.h"

// The node library of behaviour trees. A tree is read from a tree asset through the tree factory; its node objects are
// shared by every run of it, and all per-run state lives in contexts inside the run's work data, picked by the node's
// `hierarchyId`. Script code derives the concrete nodes and runs the trees; the framework runs none itself. Trees run
// on their caller's thread, in practice the main thread, and nodes take no locks.

namespace keln {

namespace detail {
[[noreturn]] void ThrowDisabledNode();
[[noreturn]] void ThrowUnexpectedResult(BehaviorStatus result);
/// The work data of the input, or an `InvalidOperationError` for a run without one.
BtWorkData& WorkDataOf(const IBehaviorInput& input);
}  // namespace detail

/// A node of a behaviour tree over input `I` and output `O`. Children outside the family (nodes the tree's reader made
/// for another library) are passed over by every walk.
template <std::derived_from<IBehaviorInput> I, std::derived_from<IBehaviorOutput> O>
class BehaviorTree : public RuntimeTreeArray<BehaviorTree<I, O>> {
public:
    using Input = I;
    using Output = O;
    using Node = BehaviorTree<I, O>;

    /// Starts the node first when its stored status is IDLE. A disabled node raises "no enable node should not call".
    BehaviorStatus Update(I& input, O& output) {
        if (!this->enabled) detail::ThrowDisabledNode();
        if (GetStatus(input) == CompStatus::IDLE) OnStart(input, output);
        return OnUpdate(input, output);
    }
    void Pause(I& input, O& output) { OnPause(input, output); }
    void Resume(I& input, O& output) { OnResume(input, output); }
    /// Back to IDLE with the whole subtree, enabled or not, so that the next `Update` starts afresh.
    void Reset(I& input, O& output) {
        detail::WorkDataOf(input).Reset(this->hierarchyId);
        ForChildren([&](Node& child) { child.Reset(input, output); });
    }
    /// Releases what the subtree's contexts hold, keeping their statuses.
    void Stop(I& input, O& output) {
        OnStop(input, output);
        detail::WorkDataOf(input).Stop(this->hierarchyId);
        ForChildren([&](Node& child) { child.Stop(input, output); });
    }
    /// IDLE while the node has no context in this run.
    CompStatus GetStatus(const I& input) const { return detail::WorkDataOf(input).GetStatus(this->hierarchyId); }
    /// The node's context of class C in this run, made on first use.
    template <class C>
    C& GetContext(const I& input) const {
        return detail::WorkDataOf(input).template GetContext<C>(this->hierarchyId);
    }

    /// The children of the family, in order; nothing for the others.
    template <class Act>
    void ForChildren(Act&& act) const {
        for (int32_t i = 0; i < this->numChildren(); ++i) {
            if (const std::shared_ptr<Node> child = this->GetChildAt(i)) act(*child);
        }
    }

    virtual void OnStart(I& input, O& output) = 0;
    virtual BehaviorStatus OnUpdate(I& input, O& output) = 0;
    virtual void OnPause(I& /*input*/, O& /*output*/) {}
    virtual void OnResume(I& /*input*/, O& /*output*/) {}
    virtual void OnStop(I& /*input*/, O& /*output*/) {}

protected:
    BehaviorTree() = default;

    void SetStatus(const I& input, CompStatus status) const { GetContext<DefaultContext>(input).setStatus(status); }

    /// One parallel pass over the enabled children: those that finished in an earlier pass are skipped by their stored
    /// status, and those that finish now are stopped. Running while any runs, else Failure when none succeeded.
    /// Writes no status of its own.
    static BehaviorStatus ParallelPass(const Node& node, I& input, O& output) {
        bool running = false;
        bool succeeded = false;
        node.ForChildren([&](Node& child) {
            if (!child.enabled) return;
            switch (child.GetStatus(input)) {
                case CompStatus::COMPLETE:
                    succeeded = true;
                    return;
                case CompStatus::FAILURE:
                    return;
                default:
                    break;
            }
            switch (const BehaviorStatus result = child.Update(input, output)) {
                case BehaviorStatus::Running:
                    running = true;
                    return;
                case BehaviorStatus::Success:
                    child.Stop(input, output);
                    succeeded = true;
                    return;
                case BehaviorStatus::Failure:
                    child.Stop(input, output);
                    return;
                default:
                    detail::ThrowUnexpectedResult(result);
            }
        });
        if (running) return BehaviorStatus::Running;
        return succeeded ? BehaviorStatus::Success : BehaviorStatus::Failure;
    }
};

/// A node whose pause and resume reach every child in order, enabled or not.
template <class I, class O>
class BehaviorTreeGroup : public BehaviorTree<I, O> {
public:
    using Node = BehaviorTree<I, O>;

    void OnPause(I& input, O& output) override {
        this->ForChildren([&](Node& child) { child.Pause(input, output); });
    }
    void OnResume(I& input, O& output) override {
        this->ForChildren([&](Node& child) { child.Resume(input, output); });
    }

protected:
    BehaviorTreeGroup() = default;
};

/// A leaf written against richer input and output types `DI` and `DO`. An input or output of another type reaches the
/// typed operations as null, without an error.
template <class I, class O, std::derived_from<I> DI, std::derived_from<O> DO>
class BehaviorActionOverride : public BehaviorTree<I, O> {
public:
    void OnStart(I& input, O& output) final { OnStart(dynamic_cast<DI*>(&input), dynamic_cast<DO*>(&output)); }
    BehaviorStatus OnUpdate(I& input, O& output) final {
        return OnUpdate(dynamic_cast<DI*>(&input), dynamic_cast<DO*>(&output));
    }
    void OnPause(I& input, O& output) final { OnPause(dynamic_cast<DI*>(&input), dynamic_cast<DO*>(&output)); }
    void OnResume(I& input, O& output) final { OnResume(dynamic_cast<DI*>(&input), dynamic_cast<DO*>(&output)); }
    void OnStop(I& input, O& output) final { OnStop(dynamic_cast<DI*>(&input), dynamic_cast<DO*>(&output)); }

    virtual void OnStart(DI* input, DO* output) = 0;
    virtual BehaviorStatus OnUpdate(DI* input, DO* output) = 0;
    virtual void OnPause(DI* /*input*/, DO* /*output*/) {}
    virtual void OnResume(DI* /*input*/, DO* /*output*/) {}
    virtual void OnStop(DI* /*input*/, DO* /*output*/) {}

protected:
    BehaviorActionOverride() = default;
};

}  // namespace keln
