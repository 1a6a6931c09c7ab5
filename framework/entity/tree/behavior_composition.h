#pragma once

#include "framework/entity/tree/behavior_tree.h"
#include "framework/runtime/ticker/time_scale.h"

namespace keln {

/// A node that runs its children by a rule of its own, after an optional start delay in scaled time, and maps the
/// result it returns by `returnMode`.
template <class I, class O>
class BehaviorComposition : public BehaviorTreeGroup<I, O> {
public:
    using Node = BehaviorTree<I, O>;
    using CompositeContext = keln::CompositeContext;
    using DefaultComponentContext = keln::DefaultComponentContext;
    using IndexComponentContext = keln::IndexComponentContext;

    /// Seconds before the children start; below 0.0001 they start at once.
    float time = 0;
    /// The channel of the input's time scale that the delay runs on.
    TimeScaleType timeScaleType = TimeScaleType::Animation;
    CompositionReturnMode returnMode = CompositionReturnMode::Nature;

    void OnStart(I& input, O& output) override {
        CompositeContext& context = get_context(input);
        if (time < 0.0001f) {
            on_start(input, output);
            context.setStatus(CompStatus::RUNING);
        } else {
            context.previous = input.now();
            context.setStatus(CompStatus::WAIT);
        }
    }

    BehaviorStatus OnUpdate(I& input, O& output) override {
        CompositeContext& context = get_context(input);
        if (context.status() == CompStatus::WAIT) {
            input.GetTimeScale().CalcTime(input.now(), timeScaleType, context.previous, context.passTime);
            if (context.passTime > time) {
                on_start(input, output);
                context.setStatus(CompStatus::RUNING);
            }
        }
        if (context.status() == CompStatus::WAIT) return BehaviorStatus::Running;
        return MapReturn(returnMode, on_update(input, output));
    }

    virtual CompositeContext& get_context(const I& input) = 0;
    virtual void on_start(I& /*input*/, O& /*output*/) {}
    virtual BehaviorStatus on_update(I& input, O& output) = 0;

protected:
    BehaviorComposition() = default;
};

/// Runs its enabled children one after another, in one update as far as they succeed at once; fails with the first
/// that fails, and succeeds past the last.
template <class I, class O>
class BehaviorTree_Sequence : public BehaviorComposition<I, O> {
public:
    using Node = BehaviorTree<I, O>;

    CompositeContext& get_context(const I& input) override {
        return this->template GetContext<IndexComponentContext>(input);
    }
    void on_start(I& input, O& /*output*/) override {
        this->template GetContext<IndexComponentContext>(input).index = 0;
    }
    BehaviorStatus on_update(I& input, O& output) override {
        return RunInTurn(*this, input, output, BehaviorStatus::Failure);
    }

    /// The walk of both sequences: `decisive` ends the walk with that result and the stored status to match; the other
    /// finished result goes on to the next child; past the last child the other result is returned.
    static BehaviorStatus RunInTurn(const Node& node, I& input, O& output, BehaviorStatus decisive) {
        IndexComponentContext& context = node.template GetContext<IndexComponentContext>(input);
        const BehaviorStatus other =
            decisive == BehaviorStatus::Failure ? BehaviorStatus::Success : BehaviorStatus::Failure;
        const auto statusOf = [](BehaviorStatus result) {
            return result == BehaviorStatus::Success ? CompStatus::COMPLETE : CompStatus::FAILURE;
        };
        for (; context.index < node.numChildren(); ++context.index) {
            const std::shared_ptr<Node> child = node.GetChildAt(context.index);
            if (!child || !child->enabled) continue;
            const BehaviorStatus result = child->Update(input, output);
            if (result == BehaviorStatus::Running) return result;
            if (result != decisive && result != other) detail::ThrowUnexpectedResult(result);
            child->Stop(input, output);
            if (result == decisive) {
                context.setStatus(statusOf(decisive));
                return decisive;
            }
        }
        context.setStatus(statusOf(other));
        return other;
    }

protected:
    BehaviorTree_Sequence() = default;
};

/// Tries its enabled children one after another until one succeeds; fails past the last.
template <class I, class O>
class BehaviorTree_SequenceSelector : public BehaviorComposition<I, O> {
public:
    CompositeContext& get_context(const I& input) override {
        return this->template GetContext<IndexComponentContext>(input);
    }
    void on_start(I& input, O& /*output*/) override {
        this->template GetContext<IndexComponentContext>(input).index = 0;
    }
    BehaviorStatus on_update(I& input, O& output) override {
        return BehaviorTree_Sequence<I, O>::RunInTurn(*this, input, output, BehaviorStatus::Success);
    }

protected:
    BehaviorTree_SequenceSelector() = default;
};

/// Runs all its enabled children in each update until none runs; succeeds when any succeeded.
template <class I, class O>
class BehaviorTree_Parallel : public BehaviorComposition<I, O> {
public:
    CompositeContext& get_context(const I& input) override {
        return this->template GetContext<DefaultComponentContext>(input);
    }
    BehaviorStatus on_update(I& input, O& output) override {
        const BehaviorStatus result = BehaviorTree<I, O>::ParallelPass(*this, input, output);
        if (result != BehaviorStatus::Running) {
            get_context(input).setStatus(result == BehaviorStatus::Success ? CompStatus::COMPLETE
                                                                           : CompStatus::FAILURE);
        }
        return result;
    }

protected:
    BehaviorTree_Parallel() = default;
};

/// Runs its enabled children in each update and succeeds with the first that succeeds; the children after it wait for
/// the next update. Fails once none is left running.
template <class I, class O>
class BehaviorTree_ParallelSelector : public BehaviorComposition<I, O> {
public:
    using Node = BehaviorTree<I, O>;

    CompositeContext& get_context(const I& input) override {
        return this->template GetContext<DefaultComponentContext>(input);
    }
    BehaviorStatus on_update(I& input, O& output) override {
        bool running = false;
        for (int32_t i = 0; i < this->numChildren(); ++i) {
            const std::shared_ptr<Node> child = this->GetChildAt(i);
            if (!child || !child->enabled) continue;
            const CompStatus stored = child->GetStatus(input);
            if (stored == CompStatus::FAILURE) continue;
            if (stored == CompStatus::COMPLETE) return BehaviorStatus::Success;
            switch (const BehaviorStatus result = child->Update(input, output)) {
                case BehaviorStatus::Running:
                    running = true;
                    break;
                case BehaviorStatus::Failure:
                    child->Stop(input, output);
                    break;
                case BehaviorStatus::Success:
                    child->Stop(input, output);
                    get_context(input).setStatus(CompStatus::COMPLETE);
                    return BehaviorStatus::Success;
                default:
                    detail::ThrowUnexpectedResult(result);
            }
        }
        return running ? BehaviorStatus::Running : BehaviorStatus::Failure;
    }

protected:
    BehaviorTree_ParallelSelector() = default;
};

}  // namespace keln
