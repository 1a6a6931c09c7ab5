#pragma once

#include <algorithm>
#include <limits>

#include "framework/entity/tree/behavior_tree.h"
#include "framework/foundation/math/float_math.h"
#include "framework/runtime/ticker/time_scale.h"
#include "platform/math/vector.h"

namespace keln {

namespace detail {
/// "count child != 1" unless the node has exactly one child, which must be of the family.
void CheckSingleChild(const TreeCore& node, bool ofTheFamily);
/// `count` plus a draw in [`min`, `max`) from `random`, in 64 bits: `min` when they are equal, and an
/// `ArgumentOutOfRangeError` when `min` is above `max`.
int64_t DrawLoops(int32_t count, int32_t min, int32_t max, Random& random);
}  // namespace detail

/// Runs forever: every update is Running, and its children are never updated.
template <class I, class O>
class BehaviorDeco_NeverStop : public BehaviorTreeGroup<I, O> {
public:
    void OnStart(I& input, O& /*output*/) override { this->SetStatus(input, CompStatus::RUNING); }
    BehaviorStatus OnUpdate(I& /*input*/, O& /*output*/) override { return BehaviorStatus::Running; }

protected:
    BehaviorDeco_NeverStop() = default;
};

/// A leaf that succeeds when a draw, made once per start, compares to `value` by `method`.
template <class I, class O>
class BehaviorDeco_Random : public BehaviorTree<I, O> {
public:
    ValueCompareType method = ValueCompareType::Less;
    float value = 0;

    void OnStart(I& input, O& /*output*/) override {
        const bool hit = FloatMathExtensions::Compare(GetRandom(input), value, method);
        this->SetStatus(input, hit ? CompStatus::COMPLETE : CompStatus::FAILURE);
    }
    BehaviorStatus OnUpdate(I& input, O& /*output*/) override {
        return this->GetStatus(input) == CompStatus::COMPLETE ? BehaviorStatus::Success : BehaviorStatus::Failure;
    }

    virtual float GetRandom(const I& input) = 0;

protected:
    BehaviorDeco_Random() = default;
};

/// Restarts its one child until it ends with `awaited`, then succeeds. The child's `enabled` is not looked at.
template <class I, class O, BehaviorStatus awaited>
class BehaviorDeco_Until : public BehaviorTree<I, O> {
public:
    using Node = BehaviorTree<I, O>;

    void OnStart(I& input, O& /*output*/) override { this->SetStatus(input, CompStatus::RUNING); }
    BehaviorStatus OnUpdate(I& input, O& output) override {
        const std::shared_ptr<Node> child = this->numChildren() == 1 ? this->GetChildAt(0) : nullptr;
        detail::CheckSingleChild(*this, child != nullptr);
        const BehaviorStatus result = child->Update(input, output);
        if (result == BehaviorStatus::Running) return result;
        if (result == awaited) {
            this->SetStatus(input, CompStatus::COMPLETE);
            child->Stop(input, output);
            return BehaviorStatus::Success;
        }
        if (result != BehaviorStatus::Success && result != BehaviorStatus::Failure) {
            detail::ThrowUnexpectedResult(result);
        }
        child->Reset(input, output);
        return BehaviorStatus::Running;
    }

protected:
    BehaviorDeco_Until() = default;
};

template <class I, class O>
class BehaviorDeco_UntilFailure : public BehaviorDeco_Until<I, O, BehaviorStatus::Failure> {
protected:
    BehaviorDeco_UntilFailure() = default;
};

template <class I, class O>
class BehaviorDeco_UntilSucess : public BehaviorDeco_Until<I, O, BehaviorStatus::Success> {
protected:
    BehaviorDeco_UntilSucess() = default;
};

/// Runs its children `count` times plus a draw in [`min`, `max`), one pass at most per update; 0 or less means all
/// but for ever. Never fails. While paused it runs nothing.
template <class I, class O>
class BehaviorDeco_Repeat : public BehaviorTreeGroup<I, O> {
public:
    using Node = BehaviorTree<I, O>;
    using Context = RepeatContext;

    /// What a repeat of no count runs: 2147483647 less 1000.
    static constexpr int32_t kEndless = std::numeric_limits<int32_t>::max() - 1000;

    int32_t count = 0;
    int32_t min = 0;
    int32_t max = 0;

    void OnStart(I& input, O& /*output*/) override {
        Context& context = this->template GetContext<Context>(input);
        const int64_t loops = detail::DrawLoops(count, min, max, context.randome);
        context.maxLoops =
            loops <= 0 ? kEndless : static_cast<int32_t>(std::min<int64_t>(loops, std::numeric_limits<int32_t>::max()));
        context.currentLoops = 0;
        context.isPause = false;
        context.setStatus(CompStatus::RUNING);
    }

    void OnPause(I& input, O& output) override {
        BehaviorTreeGroup<I, O>::OnPause(input, output);
        this->template GetContext<Context>(input).isPause = true;
    }
    void OnResume(I& input, O& output) override {
        BehaviorTreeGroup<I, O>::OnResume(input, output);
        this->template GetContext<Context>(input).isPause = false;
    }

    BehaviorStatus OnUpdate(I& input, O& output) override {
        Context& context = this->template GetContext<Context>(input);
        if (context.isPause) return BehaviorStatus::Running;
        if (context.status() == CompStatus::RUNING) {
            for (int32_t i = 0; i < this->numChildren(); ++i) {
                const std::shared_ptr<Node> child = this->GetChildAt(i);
                if (!child) continue;
                if (child->Update(input, output) == BehaviorStatus::Running) return BehaviorStatus::Running;
                child->Stop(input, output);
            }
            if (++context.currentLoops < context.maxLoops) {
                this->ForChildren([&](Node& child) { child.Reset(input, output); });
            } else {
                context.setStatus(CompStatus::COMPLETE);
            }
        }
        if (input.mode() == ProcessMode::Quick) context.setStatus(CompStatus::COMPLETE);
        return context.status() == CompStatus::COMPLETE ? BehaviorStatus::Success : BehaviorStatus::Running;
    }

    /// For subclasses; the repeat draws from its context's own generator.
    virtual Random& GetRandom(const I& input) = 0;

protected:
    BehaviorDeco_Repeat() = default;
};

/// A leaf that succeeds once `duration` plus a draw in `durationRange` seconds of scaled time have passed since it
/// started; at once in Quick mode.
template <class I, class O>
class BehaviorDeco_Wait : public BehaviorTree<I, O> {
public:
    using Context = WaitContext;

    float duration = 0;
    Vector2 durationRange;
    TimeScaleType durationScaleType = TimeScaleType::Animation;

    void OnStart(I& input, O& /*output*/) override {
        Context& context = this->template GetContext<Context>(input);
        if (input.mode() == ProcessMode::Quick) {
            context.setStatus(CompStatus::COMPLETE);
            return;
        }
        const float draw = std::clamp(GetRandom(input), 0.0f, 1.0f);
        context.due = duration + durationRange.x + (durationRange.y - durationRange.x) * draw;
        if (context.due == 0) {
            context.setStatus(CompStatus::COMPLETE);
            return;
        }
        context.setStatus(CompStatus::RUNING);
        context.startTime = input.now();
        context.passTime = 0;
    }

    BehaviorStatus OnUpdate(I& input, O& /*output*/) override {
        Context& context = this->template GetContext<Context>(input);
        input.GetTimeScale().CalcTime(input.now(), durationScaleType, context.startTime, context.passTime);
        if (context.passTime > context.due) context.setStatus(CompStatus::COMPLETE);
        return context.status() == CompStatus::COMPLETE ? BehaviorStatus::Success : BehaviorStatus::Running;
    }

    /// In [0, 1]; what lies outside is clamped.
    virtual float GetRandom(const I& input) = 0;

protected:
    BehaviorDeco_Wait() = default;

    void SetStatus(const I& input, CompStatus status) { this->template GetContext<Context>(input).setStatus(status); }
};

}  // namespace keln
