#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/entity/machine/blackboard.h"
#include "framework/entity/machine/cpx_template.h"
#include "framework/entity/machine/rpx_parameter.h"
#include "framework/entity/machine/script_lease.h"
#include "framework/foundation/runtime/simple_event.h"
#include "framework/runtime/ticker/entity.h"

// The state-machine run-time: what one entity runs of a controller template. A run-time controller holds the
// parameter values and blackboard and one run-time machine per layer; a machine holds its current state. Machines
// and states are pooled per class and may be exited and pooled while their own calls are on the stack, so every
// call out is followed by a check of `useInstanceID` and the owners, and a run that has ended writes nothing more.
// Back links (`entity`, `machine`, `controller`) do not own. Main thread, inside the entity tick.

namespace keln {

class RpxMachine;
class RpxController;

/// The base of every run-time object.
class RpxCore : public std::enable_shared_from_this<RpxCore> {
public:
    virtual ~RpxCore() = default;

    /// Given once, when the pool makes the object: 1, 2, 3, ... per class.
    int64_t instanceID = 0;
    /// How many times it was taken from its pool.
    int64_t useInstanceID = 0;
    IComplexEntity* entity = nullptr;
    RpxMachine* machine = nullptr;
    RpxController* controller = nullptr;
    bool fromPool = false;
    /// Under which scripts hold the object: it ends when a state exits and when anything goes back to its pool.
    ScriptLease scriptLease;

    /// −1 without entity.
    int64_t entityId() const;
    /// −1 without machine.
    int64_t machineId() const;

    virtual void Enter() = 0;
    /// `now` in seconds.
    virtual void UpdateNow(double now) = 0;
    virtual RpxCore& Set(IComplexEntity* e, RpxMachine* m, RpxController* c);
    virtual void Exit();

    void PrintDebugInfo(std::string_view) {}
};

/// One pool per run-time class; its counter numbers the objects it makes.
template <class T>
class RpxPool {
public:
    static std::shared_ptr<T> Get();
    /// Only an object out of the pool goes back.
    static void Release(const std::shared_ptr<T>& obj);
    static int32_t countInactive();
};

/// The listener of a machine's state changes: the state left (empty for the first) and the state entered.
using StateChangeListener = Delegate<void(std::string, std::string)>;

/// A state of a running machine.
class RpxState : public RpxCore {
public:
    std::shared_ptr<CpxState> source;

    void Enter() override {}
    void Exit() override;

    /// The template's priority, −1000 without one.
    virtual int32_t priority() const;

    /// None without source.
    const std::vector<std::shared_ptr<CpxTransition>>* transitions() const;
    /// Empty without source.
    const std::string& stateName() const;
    RpxState& SetSource(std::shared_ptr<CpxState> value);
    /// None outside the transitions.
    CpxTransition* GetTransitionAt(int32_t index) const;
    std::string ToString() const { return stateName(); }

protected:
    friend class RpxMachine;
    friend class RpxState_Any;

    /// Tests the transitions whose check mode meets `mode`, then the any state's; whether the state was changed.
    virtual bool UpdateTransition(double now, int32_t mode);
    /// The entity's clock, `TimeVo.time`.
    double currentTime() const;
    /// Whether this state's run has ended since `use` was taken: exited, pooled or taken again.
    bool Ended(int64_t use) const { return useInstanceID != use || !entity || !machine; }
};

/// A state that runs an action tree on pooled work data.
class RpxState_Action final : public RpxState {
public:
    int32_t _currentIndex = 0;
    int32_t _currLoop = 0;
    int32_t _maxLoop = 0;
    CompStatus _status = CompStatus::IDLE;
    CpxInput _input;
    CpxOutput _output;

    void Enter() override;
    void UpdateNow(double now) override;
    void Exit() override;
    /// −10000000 once complete; −10000 without template; the template's when it uses its own; otherwise the
    /// largest priority of the actions that were running in the latest update, never below 0.
    int32_t priority() const override;

private:
    /// Up to 22 passes. False when the run ended meanwhile.
    bool update_actions(double now);
    enum class Pass { Running, Success, Failure, Ended };
    Pass update_tree(const CpxState_Action& state);
    bool _exiting = false;
};

/// A state that runs a nested machine.
class RpxState_Machine final : public RpxState {
public:
    std::shared_ptr<RpxMachine> childMachine;

    void Enter() override;
    void UpdateNow(double now) override;
    void Exit() override;
};

/// The run-time of a machine's any state: its transitions are tested after those of the current state.
class RpxState_Any final : public RpxState {
public:
    void UpdateNow(double) override {}
    void Exit() override;
    /// The destiny of the first transition whose test holds, with no mode filter or one-way check.
    CpxState* Think(double now);

protected:
    bool UpdateTransition(double now, int32_t mode) override;
};

/// The run-time of exit states; nothing runs in it.
class CpxState_Exit::Runtime final : public RpxState {
public:
    void UpdateNow(double) override {}
};

/// One machine of a running controller.
class RpxMachine final : public RpxCore {
public:
    /// The shared text buffer of the recursion message.
    static std::string& error();

    int32_t layer = 0;
    std::shared_ptr<CpxMachine> sourceMachine;
    std::shared_ptr<RpxState> currentState;
    std::shared_ptr<RpxState_Any> anyState;
    SimpleEvent<std::string, std::string> _events;
    /// The last target refused by priority.
    CpxState* _blockState = nullptr;
    int32_t _recruisiveCount = 0;

    /// From the pool, running `source`, with no current state.
    static std::shared_ptr<RpxMachine> Get(std::shared_ptr<CpxMachine> source);

    /// Enters the enter state; a template without any state or state to enter is refused with an `Error`.
    void Enter() override;
    void UpdateNow(double now) override;
    /// Removes the listeners, exits and discards the current state, and goes back to the pool.
    void Exit() override;

    /// A change asked for by a transition, or the fallback when `target` is none; whether it was made.
    bool ChangeState(CpxState* target, CpxTransition* transition);
    /// A forced change to one of this machine's own states by name, with `data`, unless null, left under `TEMP_DATA`.
    void ChangeState(std::string_view stateName, const Value& data);
    /// The innermost current state that is not a sub-machine state.
    RpxState* GetRunningState() const;

    void AddListener(const StateChangeListener& act) { _events.AddListener(act); }
    void RemoveListener(const StateChangeListener& act) { _events.RemoveListener(act); }

private:
    void change_state(const std::shared_ptr<RpxState>& runtime, const Value* data);
    bool _fallbackLogged = false;
};

/// What one entity runs of a controller template. Parameter values and the blackboard are the root's: a
/// sub-controller's own are filled and cleared but never read.
class RpxController final : public RpxCore {
public:
    RpxController();

    std::shared_ptr<CpxController> source;
    std::vector<std::shared_ptr<RpxMachine>> _machines;
    RpxParameter _param;
    Blackboard _bb;
    bool _updating = false;
    std::shared_ptr<CpxController> _nextcpx;

    /// Runs another template: at once, or at the start of the next update when called inside one. Null and the
    /// current source are ignored.
    void ChangeSource(std::shared_ptr<CpxController> src);
    /// Makes and enters one machine per layer. A layer whose machine cannot enter stays empty and is skipped.
    void Enter() override;
    void UpdateNow(double now) override;
    void Exit() override;

    /// None outside the layers, before the first enter and for an empty layer.
    RpxMachine* GetMachineAt(int32_t index) const;
    RpxState* GetRunningStateAt(int32_t index) const;
    /// Of the current template; 0 without one.
    int32_t machineCount() const;
    RpxController& GetRoot();
    RpxParameter& GetParam() { return GetRoot()._param; }
    Blackboard& blackboard() { return GetRoot()._bb; }

    /// A layer outside the machines is ignored.
    void AddListener(int32_t layer, const StateChangeListener& act);
    void RemoveListener(int32_t layer, const StateChangeListener& act);

    /// Whether the machine array was ever made.
    bool entered() const { return _entered; }

private:
    void ApplyPending();
    /// Exits every machine, in layer order, and drops the array; a loop over the machines sees them go.
    void ExitMachines();
    bool _entered = false;
    /// Moves on at every exit and source change, so that a loop over the machines knows they went.
    uint64_t _generation = 0;
};

}  // namespace keln
