#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/entity/machine/rpx_context.h"
#include "framework/entity/machine/rpx_runtime.h"
#include "framework/foundation/math/float_math.h"
#include "platform/math/random.h"

// The framework's ready-made action kinds. Script code registers those it wants under kind codes of its own, with
// readers of its own; templates are shared, so every per-run value lives in the node's context. A node that calls
// out (a child, a script, a sub-controller) checks afterwards that its run goes on and otherwise writes nothing.
// Main thread, inside the entity tick.

namespace keln {

enum class CpxRandomMode : int32_t { FullRandom = 0, ListRandom = 1 };

/// Completes once a parameter compares as asked with a target. A parameter the template lacks passes at once; a
/// Trigger never does.
class CpxAct_BlockOnParameter final : public CpxAction {
public:
    int64_t paramId = 0;
    float targetValue = 0;
    ValueCompareType compare = ValueCompareType::Equal;

    void OnStart(CpxInput& input, CpxOutput& output) override;
    BehaviorStatus OnUpdate(CpxInput& input, CpxOutput& output) override;

private:
    bool Test(const CpxInput& input) const;
};

/// The child being run by a sequence or selector.
class RpxIndexComposite final : public RpxContext {
public:
    int32_t index = 0;

protected:
    void Clean() override { index = 0; }
};

/// A node over its children whose returned result is mapped by `returnMode`.
class CpxAct_Composite : public CpxAction {
public:
    /// No built-in composite reads it.
    int32_t maxLoops = 0;
    CompositionReturnMode returnMode = CompositionReturnMode::Nature;

    void OnStart(CpxInput& input, CpxOutput& output) final;
    BehaviorStatus OnUpdate(CpxInput& input, CpxOutput& output) final;

protected:
    virtual RpxContext& get_context(CpxInput& input) = 0;
    virtual void on_start(CpxInput& input, CpxOutput& output) = 0;
    virtual BehaviorStatus on_update(CpxInput& input, CpxOutput& output) = 0;
};

class CpxAct_Sequence final : public CpxAct_Composite {
protected:
    RpxContext& get_context(CpxInput& input) override { return GetContext<RpxIndexComposite>(input); }
    void on_start(CpxInput& input, CpxOutput& output) override;
    BehaviorStatus on_update(CpxInput& input, CpxOutput& output) override;
};

class CpxAct_Selector final : public CpxAct_Composite {
public:
    bool stopOnfail = false;

protected:
    RpxContext& get_context(CpxInput& input) override { return GetContext<RpxIndexComposite>(input); }
    void on_start(CpxInput& input, CpxOutput& output) override;
    BehaviorStatus on_update(CpxInput& input, CpxOutput& output) override;
};

/// Every child in each update; one success among finished children is enough.
class CpxAct_Parallel final : public CpxAct_Composite {
protected:
    RpxContext& get_context(CpxInput& input) override { return GetContext<RpxZero>(input); }
    void on_start(CpxInput&, CpxOutput&) override {}
    BehaviorStatus on_update(CpxInput& input, CpxOutput& output) override;
};

class CpxAct_ParallelSelector final : public CpxAct_Composite {
public:
    bool stopOnfail = false;

protected:
    RpxContext& get_context(CpxInput& input) override { return GetContext<RpxZero>(input); }
    void on_start(CpxInput&, CpxOutput&) override {}
    BehaviorStatus on_update(CpxInput& input, CpxOutput& output) override;
};

/// Runs, as a sequence, the children that a random selection over its random elements picks at each start.
class CpxAct_RandomSequence final : public CpxAct_Composite {
public:
    int32_t min = 0;
    int32_t max = 0;
    bool shuffle = false;
    CpxRandomMode randomMode = CpxRandomMode::FullRandom;

    /// The picks of one start and the one being run.
    class Context final : public RpxContext {
    public:
        std::vector<CpxAction*> picks;
        int32_t index = 0;

    protected:
        void Clean() override {
            picks.clear();
            index = 0;
        }
    };

protected:
    RpxContext& get_context(CpxInput& input) override { return GetContext<Context>(input); }
    void on_start(CpxInput& input, CpxOutput& output) override;
    BehaviorStatus on_update(CpxInput& input, CpxOutput& output) override;
};

/// Runs without end; its children are never run.
class CpxAct_Nothing : public CpxAction {
public:
    void OnStart(CpxInput& input, CpxOutput& output) override;
    BehaviorStatus OnUpdate(CpxInput&, CpxOutput&) override { return BehaviorStatus::Running; }
};

class CpxAct_DebugScope final : public CpxAct_Nothing {};

/// Completes `delay` seconds after its start.
class CpxAct_Delay final : public CpxAction {
public:
    float delay = 0;

    class Context final : public RpxContext {
    public:
        double time = -1;
    };

    void OnStart(CpxInput& input, CpxOutput& output) override;
    BehaviorStatus OnUpdate(CpxInput& input, CpxOutput& output) override;
};

/// Runs a Lua action object made from the module `lua` at each start.
class CpxAct_Lua final : public CpxAction {
public:
    std::string lua;

    void OnStart(CpxInput& input, CpxOutput& output) override;
    BehaviorStatus OnUpdate(CpxInput& input, CpxOutput& output) override;

    /// A script's status: 0 means COMPLETE.
    static int64_t FromScript(int64_t value) { return value == 0 ? static_cast<int64_t>(CompStatus::COMPLETE) : value; }
};

/// Puts the root's parameters back to their defaults.
class CpxAct_RewindParameter final : public CpxAction {
public:
    void OnStart(CpxInput& input, CpxOutput& output) override;
    BehaviorStatus OnUpdate(CpxInput&, CpxOutput&) override { return BehaviorStatus::Success; }
};

class CpxAct_SetInited final : public CpxAction {
public:
    /// No effect.
    bool value = false;

    void OnStart(CpxInput& input, CpxOutput& output) override;
    BehaviorStatus OnUpdate(CpxInput&, CpxOutput&) override { return BehaviorStatus::Success; }
};

class CpxAct_SetParameter final : public CpxAction {
public:
    int64_t paramId = 0;
    float targetValue = 0;

    void OnStart(CpxInput& input, CpxOutput& output) override;
    BehaviorStatus OnUpdate(CpxInput&, CpxOutput&) override { return BehaviorStatus::Success; }
};

/// Runs another controller template inside the running one, sharing its parameters and blackboard.
class CpxAct_SubControl final : public CpxAction {
public:
    /// Sub-controllers nested deeper than this fail: a template that names itself would recurse without end.
    static constexpr int32_t kMaxDepth = 16;

    std::string file;

    /// Owns its sub-controller for its whole life; cleaning exits it.
    class Context final : public RpxContext {
    public:
        Context();
        std::shared_ptr<RpxController> control;

    protected:
        void Clean() override;
    };

    void OnStart(CpxInput& input, CpxOutput& output) override;
    BehaviorStatus OnUpdate(CpxInput& input, CpxOutput& output) override;
};

/// A weighted pick for a random selection; never run itself.
class CpxAct_RandomElement final : public CpxAction {
public:
    float possible = 0;
    int32_t mode = 0;
    int32_t postEnd = 0;

    void OnStart(CpxInput& input, CpxOutput& output) override;
    BehaviorStatus OnUpdate(CpxInput& input, CpxOutput& output) override;

    /// Fills `dst` with the first children of random elements picked from `src`.
    static void RandomList(std::span<const std::shared_ptr<CpxAction>> src, std::vector<CpxAction*>& dst,
                           CpxRandomMode mode, int32_t min, int32_t max, bool shuffle);
    /// The class's generator.
    static Random& random();
};

/// Repeats its one child `maxLoops` times (without end for 0 or less, restarting it at most 22 times an update).
class CpxAct_Repeat final : public CpxAction {
public:
    static constexpr int32_t kMaxRestarts = 22;

    int32_t maxLoops = 0;

    class Context final : public RpxContext {
    public:
        int32_t loops = 0;
    };

    void OnStart(CpxInput& input, CpxOutput& output) override;
    BehaviorStatus OnUpdate(CpxInput& input, CpxOutput& output) override;
};

/// Runs its one child until it reaches the awaited result; it never fails.
class CpxAct_Until : public CpxAction {
public:
    enum class UntilStatus : int32_t { Reset = 0, Running = 1, Done = 2 };

    void OnStart(CpxInput& input, CpxOutput& output) override;
    BehaviorStatus OnUpdate(CpxInput& input, CpxOutput& output) override;

protected:
    virtual UntilStatus Check(BehaviorStatus status) = 0;
};

class CpxAct_UntilFailure final : public CpxAct_Until {
protected:
    UntilStatus Check(BehaviorStatus status) override;
};

class CpxAct_UntilSuccess final : public CpxAct_Until {
protected:
    UntilStatus Check(BehaviorStatus status) override;
};

}  // namespace keln
