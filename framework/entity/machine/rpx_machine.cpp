/*
 * Moves a pooled machine from state to state. The public ChangeState overloads pick a target, by
 * request, by fallback or by name, and change_state then exits the old state, enters the new one
 * and tells the listeners. State callbacks may change or exit the same machine from inside these
 * calls, so the methods pin it with a shared pointer and compare useInstanceID and sourceMachine
 * afterwards to see whether their run is over. Get must be followed by Set and Enter, and Exit
 * gives the machine back to its pool.
 */
#include <fmt/format.h>

#include "framework/entity/machine/rpx_runtime.h"
#include "framework/foundation/runtime/global_logger.h"

// A running machine: change requests with their self, priority and fallback rules, the change itself with its
// recursion limit and event, and the way down to the innermost running state.

namespace keln {
namespace {

// Stands in for the name of an absent state; a named object, because change_state keeps references
// to it.
const std::string kEmpty;

/// The change of one machine, within one update or enter, that is refused as recursion.
constexpr int32_t kMaxChanges = 11;

}  // namespace

std::string& RpxMachine::error() {
    // One buffer serves all machines, and the next refused change overwrites it.
    static std::string buffer;
    return buffer;
}

std::shared_ptr<RpxMachine> RpxMachine::Get(std::shared_ptr<CpxMachine> source) {
    auto machine = RpxPool<RpxMachine>::Get();
    machine->sourceMachine = std::move(source);
    machine->currentState = nullptr;
    machine->_fallbackLogged = false;
    CpxState_Any* any = machine->sourceMachine ? machine->sourceMachine->anyState : nullptr;
    machine->anyState = any ? std::static_pointer_cast<RpxState_Any>(any->GetRuntime()) : nullptr;
    return machine;
}

void RpxMachine::Enter() {
    // Restarts the count that change_state checks, so the limit applies to each enter or update
    // separately.
    _recruisiveCount = 0;
    if (!sourceMachine) throw Error("machine without template");
    if (!anyState) throw Error(fmt::format("machine {0} has no any state", sourceMachine->name));
    if (!sourceMachine->enterState) throw Error(fmt::format("machine {0} has no state to enter", sourceMachine->name));
    const auto self = shared_from_this();
    const auto any = anyState;
    any->Set(entity, this, controller);
    any->Enter();
    // No state is current yet, so the self and priority rules do not apply to this first change.
    ChangeState(sourceMachine->enterState, nullptr);
}

void RpxMachine::UpdateNow(double now) {
    _recruisiveCount = 0;
    // The local copy keeps the state alive when its own update makes the machine leave it.
    if (const auto state = currentState) state->UpdateNow(now);
}

void RpxMachine::Exit() {
    // Makes a second Exit a no-op: by then the pool flag is off and the template is gone.
    if (!fromPool && !sourceMachine) return;
    const auto self = std::static_pointer_cast<RpxMachine>(shared_from_this());
    _events.RemoveAllListeners();
    _blockState = nullptr;
    // Moving the state out first means a nested Exit cannot exit it again.
    if (const auto state = std::move(currentState)) {
        const std::shared_ptr<CpxState> template_ = state->source;
        state->Exit();
        if (template_) template_->BackPool(state);
    }
    if (const auto any = std::move(anyState)) {
        any->Exit();
        RpxPool<RpxState_Any>::Release(any);
    }
    sourceMachine = nullptr;
    _recruisiveCount = 0;
    RpxCore::Exit();
    RpxPool<RpxMachine>::Release(self);
}

bool RpxMachine::ChangeState(CpxState* target, CpxTransition* transition) {
    if (!sourceMachine) return false;
    const auto self = shared_from_this();
    const CpxState* current = currentState ? currentState->source.get() : nullptr;
    if (target) {
        // Only a transition can forbid re-entering the current state; a request without one
        // restarts it.
        if (transition && currentState && !transition->canTransferToSelf && target == current) return false;
        // With a current priority of 5 and a target forecast of 3, an unforced request is refused
        // and the target remembered in _blockState for the next fallback. Equal priorities pass.
        if (currentState && target != current && target->forcastPriority() < currentState->priority()) {
            if (!(transition && transition->force)) {
                _blockState = target;
                return false;
            }
        }
        _blockState = nullptr;
    } else {
        const int64_t use = useInstanceID;
        // The fallback order is the remembered state, then the any state's choice, then the
        // default state. None of them is compared by priority.
        if (_blockState) {
            target = std::exchange(_blockState, nullptr);
        } else {
            const double now = entity ? entity->time().time : 0;
            if (const auto any = anyState) target = any->Think(now);
            // Think may have ended this run or let the pool hand the machine out again; its result
            // is then dropped.
            if (useInstanceID != use || !sourceMachine) return false;
            if (!target) target = sourceMachine->defaultState;
        }
        if (!target) {
            // Logged once per run, since Get resets the flag; otherwise each failed fallback would
            // log again.
            if (!std::exchange(_fallbackLogged, true)) {
                GlobalLogger::Error(fmt::format("machine {0} has no state to fall back to; it stays in {1}",
                                                sourceMachine->name, currentState ? currentState->stateName() : ""));
            }
            return false;
        }
    }
    change_state(target->GetRuntime(), nullptr);
    return true;
}

// Skips the self and priority rules; an unknown name is ignored.
void RpxMachine::ChangeState(std::string_view stateName, const Value& data) {
    if (!sourceMachine) return;
    CpxState* target = sourceMachine->GetStateByName(stateName);
    if (!target) return;
    const auto self = shared_from_this();
    change_state(target->GetRuntime(), &data);
}

void RpxMachine::change_state(const std::shared_ptr<RpxState>& runtime, const Value* data) {
    // Changes 1 to 10 go through and the 11th throws. The count covers successive changes as well
    // as nested ones.
    if (++_recruisiveCount >= kMaxChanges) {
        _recruisiveCount = 0;
        std::string& text = error();
        text.clear();
        fmt::format_to(std::back_inserter(text), "[{0}] Machine:recrusive {1}:\r\ncurrentStatue={2}\r\nnextState={3}",
                       detail::EntityText(entity), entity ? entity->name() : "",
                       currentState ? currentState->stateName() : "", runtime ? runtime->stateName() : "");
        // The refused state was already taken from its pool, so it goes back before the throw.
        if (runtime && runtime->source) {
            const std::shared_ptr<CpxState> template_ = runtime->source;
            runtime->Exit();
            template_->BackPool(runtime);
        }
        throw Error(text);
    }
    const int64_t use = useInstanceID;
    const std::shared_ptr<RpxState> left = currentState;
    // Holding both templates keeps the two name references below valid until the event, even if
    // the machine drops its source.
    const std::shared_ptr<CpxState> leftSource = left ? left->source : nullptr;
    const std::shared_ptr<CpxState> enteredSource = runtime ? runtime->source : nullptr;
    const std::string& leftName = leftSource ? leftSource->stateName : kEmpty;
    const std::string& enteredName = enteredSource ? enteredSource->stateName : kEmpty;
    const auto ended = [&] { return useInstanceID != use || !sourceMachine; };

    if (left) left->Exit();
    // The old state's exit ended the run, so the new state is returned without being entered.
    if (ended()) {
        if (leftSource) leftSource->BackPool(left);
        if (runtime && enteredSource) enteredSource->BackPool(runtime);
        return;
    }
    // Set before Enter, so a change requested during the entry leaves the new state, not the old
    // one.
    currentState = runtime;
    if (runtime) {
        // A forced change without data (none, or a null value) leaves what an earlier one left.
        if (data && !data->isNull() && controller) controller->blackboard().Set<Value>(CpxState::TEMP_DATA, *data);
        runtime->Set(entity, this, controller);
        runtime->Enter();
    }
    // Returned only after the entry, so a nested change cannot be handed the same object while it
    // is still in use here.
    if (leftSource) leftSource->BackPool(left);
    // If entering B from A at once changes to C, listeners hear B to C first, then A to B.
    if (!ended() && !_events.Empty()) _events.Invoke(leftName, enteredName);
}

RpxState* RpxMachine::GetRunningState() const {
    RpxState* state = currentState.get();
    // Each pass goes one child machine deeper; the result is null when a level has no child
    // machine or no current state.
    while (auto* sub = dynamic_cast<RpxState_Machine*>(state)) {
        if (!sub->childMachine) return nullptr;
        state = sub->childMachine->currentState.get();
    }
    return state;
}

}  // namespace keln
