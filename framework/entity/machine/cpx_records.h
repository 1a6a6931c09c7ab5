#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/entity/core/bt_work_data.h"
#include "framework/entity/machine/script_lease.h"
#include "framework/runtime/ticker/entity.h"
#include "platform/core/error.h"

namespace keln {

class CpxTransition;
class RpxState;
class RpxMachine;
class RpxController;
class RpxParameter;
class Blackboard;

namespace detail {
std::string EntityText(const IEntity* entity);
std::string TypeNameOf(const std::type_info& type);
}  // namespace detail

/// The entity as scripts hold it: shared, or none for an entity that is not.
std::shared_ptr<IEntity> SharedEntity(IEntity* entity);

/// What the run-time hands to every action of an action state: the time, the running state, machine and
/// controller, the entity and the work data of the run. Each action state owns one and reuses it. Main thread.
class CpxInput final : public IBehaviorInput {
public:
    double now_ = 0;
    RpxState* state = nullptr;
    RpxMachine* machine = nullptr;
    RpxController* control = nullptr;
    IComplexEntity* entity = nullptr;
    std::shared_ptr<BtWorkData> workData_;
    /// Names the current run of the state; 0 once it has ended. A node that calls out (a child, a script) compares
    /// it afterwards: when it changed, the work data may already serve another run, and the node writes nothing.
    uint64_t runId = 0;

    void NewRun();
    void EndRun() { runId = 0; }
    bool Ended(uint64_t run) const { return runId != run; }

    double now() const override { return now_; }
    /// Always the neutral scale.
    TimeScale GetTimeScale() const override { return TimeScale::one; }
    BtWorkData* workData() const override { return workData_.get(); }
    ProcessMode mode() const override { return ProcessMode::Normal; }

    /// The work data; an `InvalidOperationError` once the run has ended.
    BtWorkData& requireWorkData() const {
        if (!workData_) throw InvalidOperationError("the action's run has ended");
        return *workData_;
    }

    /// Of the root controller reached from `control`; none without one.
    Blackboard* blackboard() const;
    RpxParameter* GetParam() const;

    /// The entity as a T, or "{0} is not {1}".
    template <class T>
    T& GetEntity() const {
        if (auto* typed = dynamic_cast<T*>(entity)) return *typed;
        throw Error(detail::EntityText(entity) + " is not " + detail::TypeNameOf(typeid(T)));
    }
};

/// The running priority that actions raise during one update.
class CpxOutput final : public IBehaviorOutput {
public:
    int32_t priority = 0;
};

/// What a condition sees: the transition under test and where it is tested. A plain value; scripts get a copy.
struct TransitionContext {
    CpxTransition* transtion = nullptr;
    RpxController* control = nullptr;
    RpxMachine* machine = nullptr;
    RpxState* state = nullptr;
    IComplexEntity* entity = nullptr;
    double now = 0;
};

/// A `TransitionContext` as scripts receive it, member for member: the transition template (which keeps its
/// controller template alive), handles on the run-time controller, machine and state that go dead when their run
/// ends, the entity and the time. A script may keep it.
struct ScriptTransitionContext {
    std::shared_ptr<CpxTransition> transtion;
    Leased<RpxController> control;
    Leased<RpxMachine> machine;
    Leased<RpxState> state;
    std::shared_ptr<IEntity> entity;
    double now = 0;
};

/// What a script condition, or a condition's replacement, receives for `ctx`: a `ScriptTransitionContext`.
Value ScriptContextOf(const TransitionContext& ctx);

}  // namespace keln
