/*
 * Runs a machine's states tick by tick: a state does its work, tests its own transitions and then
 * those of the any state, and asks the owning machine for the change. The action state drives its
 * list through update_actions, which repeats update_tree pass by pass, and the resulting `_status`
 * selects which transitions are tested. The sub-machine state forwards the tick to a child machine
 * and then tests its own transitions. Any call out can end the run, so methods note
 * `useInstanceID` first and stop when `Ended` reports a different run.
 */
#include <fmt/format.h>

#include "framework/entity/machine/rpx_runtime.h"
#include "framework/foundation/runtime/global_logger.h"

// The run-time states: transition tests, the action state's passes over its tree, and the sub-machine state.

namespace keln {
namespace {

// stateName returns a reference, so the empty answer needs an object that outlives the call.
const std::string kEmpty;

/// Passes over an action state's tree within one update, at most.
constexpr int32_t kMaxPasses = 22;

}  // namespace

void RpxState::Exit() {
    // What scripts kept of this run goes dead with it, even for a state that is discarded rather than pooled.
    scriptLease.End();
    source = nullptr;
    RpxCore::Exit();
}

int32_t RpxState::priority() const { return source ? source->priority : -1000; }

const std::vector<std::shared_ptr<CpxTransition>>* RpxState::transitions() const {
    return source ? &source->transitions : nullptr;
}

const std::string& RpxState::stateName() const { return source ? source->stateName : kEmpty; }

RpxState& RpxState::SetSource(std::shared_ptr<CpxState> value) {
    source = std::move(value);
    return *this;
}

CpxTransition* RpxState::GetTransitionAt(int32_t index) const {
    if (!source || index < 0 || static_cast<size_t>(index) >= source->transitions.size()) return nullptr;
    return source->transitions[static_cast<size_t>(index)].get();
}

double RpxState::currentTime() const { return entity ? entity->time().time : 0; }

// True tells the caller to do nothing more in this tick: the state was changed, the run ended
// during a test, or a test threw and was logged. False means the state still runs.
bool RpxState::UpdateTransition(double now, int32_t mode) {
    if (!source || !machine) return false;
    // Pools keep run-time objects alive while they are out; only the template may go with the last controller.
    const std::shared_ptr<CpxState> pinned = source;
    // Copied before any call out, because an exit in the middle of the loop may clear the members.
    RpxMachine* const owner = machine;
    const int64_t use = useInstanceID;
    TransitionContext ctx{nullptr, controller, owner, this, entity, now};
    try {
        for (const auto& transition : pinned->transitions) {
            // One bit shared by `checkMode` and `mode` is enough. Transitions without a destiny
            // are skipped before their test runs.
            if ((transition->checkMode & mode) == 0 || !transition->destiny) continue;
            ctx.transtion = transition.get();
            const bool valid = transition->IsValidate(ctx);
            if (Ended(use)) return true;
            // When the machine refuses the change the loop goes on, so list order decides only
            // among the changes it accepts.
            if (valid && owner->ChangeState(transition->destiny, transition.get())) return true;
            if (Ended(use)) return true;
        }
        // The local `any` keeps the any state alive during the call. The cast to the base is
        // needed because the override is protected in RpxState_Any.
        if (const auto any = owner->anyState; any && any.get() != this) {
            if (static_cast<RpxState&>(*any).UpdateTransition(now, mode)) return true;
        }
    } catch (const std::exception& e) {
        GlobalLogger::Error(e);
        return true;
    }
    return false;
}

void RpxState_Any::Exit() { RpxState::Exit(); }

bool RpxState_Any::UpdateTransition(double now, int32_t mode) {
    if (!source || !machine || source->transitions.empty()) return false;
    const std::shared_ptr<CpxState> pinned = source;
    RpxMachine* const owner = machine;
    const int64_t use = useInstanceID;
    auto& any = static_cast<CpxState_Any&>(*pinned);
    TransitionContext ctx{nullptr, controller, owner, this, entity, now};
    try {
        for (const auto& transition : pinned->transitions) {
            if ((transition->checkMode & mode) == 0 || !transition->destiny) continue;
            // Read anew for each transition, since an earlier test could have moved the machine on
            // while the any state's own run continued.
            const CpxState* current = owner->currentState ? owner->currentState->source.get() : nullptr;
            if (any.IsOneWayTransition(*transition, current)) continue;
            ctx.transtion = transition.get();
            const bool valid = transition->IsValidate(ctx);
            if (Ended(use)) return true;
            if (valid && owner->ChangeState(transition->destiny, transition.get())) return true;
            if (Ended(use)) return true;
        }
    } catch (const std::exception& e) {
        GlobalLogger::Error(e);
        return true;
    }
    return false;
}

// Only reports a destiny and changes nothing. An exception from a test reaches the caller here,
// unlike in UpdateTransition.
CpxState* RpxState_Any::Think(double now) {
    if (!source || !machine) return nullptr;
    const std::shared_ptr<CpxState> pinned = source;
    const int64_t use = useInstanceID;
    TransitionContext ctx{nullptr, controller, machine, this, entity, now};
    for (const auto& transition : pinned->transitions) {
        if (!transition->destiny) continue;
        ctx.transtion = transition.get();
        const bool valid = transition->IsValidate(ctx);
        if (Ended(use)) return nullptr;
        if (valid) return transition->destiny;
    }
    return nullptr;
}

// Resets the counters, borrows work data and runs a first update at once. A state that completes
// in it tests its Enter and then its End transitions; if none is taken, the fallback change waits
// for the next UpdateNow.
void RpxState_Action::Enter() {
    auto* state = dynamic_cast<CpxState_Action*>(source.get());
    if (!state) throw Error(fmt::format("{0} is not cpx_state action", stateName()));
    const auto self = shared_from_this();
    _currentIndex = 0;
    _currLoop = 0;
    // A template value of 0 stands for INT32_MAX loops; 3 means the state completes when the third
    // pass ends.
    _maxLoop = state->loops == 0 ? INT32_MAX : state->loops;
    _status = CompStatus::IDLE;
    _output.priority = 0;
    _input.workData_ = state->GetWorkData();
    _input.entity = entity;
    _input.state = this;
    _input.machine = machine;
    _input.control = controller;
    _input.NewRun();
    const double t = currentTime();
    const int64_t use = useInstanceID;
    _status = CompStatus::RUNING;
    if (!update_actions(t)) return;
    if (UpdateTransition(t, CpxTransition::Enter) || Ended(use)) return;
    if (_status == CompStatus::COMPLETE) UpdateTransition(t, CpxTransition::End);
}

void RpxState_Action::UpdateNow(double now) {
    if (!source || !machine) return;
    RpxMachine* const owner = machine;
    const int64_t use = useInstanceID;
    if (!update_actions(now)) return;
    if (_status == CompStatus::WAIT || _status == CompStatus::RUNING) {
        UpdateTransition(now, CpxTransition::Run);
        return;
    }
    // A finished state prefers an End transition, and only when none is taken does it ask the
    // machine for its fallback.
    if (UpdateTransition(now, CpxTransition::End) || Ended(use)) return;
    owner->ChangeState(nullptr, nullptr);
}

// Returns false only when the run has ended, and the caller must then touch nothing. True leaves
// the outcome in `_status`: COMPLETE after the last loop, otherwise RUNING.
bool RpxState_Action::update_actions(double now) {
    // Enter checked the template's class.
    const std::shared_ptr<CpxState> pinned = source;
    const auto* state = static_cast<const CpxState_Action*>(pinned.get());
    const int64_t use = useInstanceID;
    _status = CompStatus::RUNING;
    _input.now_ = now;
    _output.priority = 0;
    int32_t budget = kMaxPasses;
    try {
        while (true) {
            const Pass pass = state ? update_tree(*state) : Pass::Running;
            if (pass == Pass::Ended || Ended(use)) return false;
            if (pass == Pass::Running) return true;
            // A failed pass counts as a loop just like a successful one. With `_maxLoop` 2, the
            // first pass gives 1 and the actions are reset; the second gives 2 and completes
            // without a reset.
            if (++_currLoop >= _maxLoop) {
                _status = CompStatus::COMPLETE;
                return true;
            }
            for (const auto& action : state->actions) {
                action->Reset(_input, _output);
                if (Ended(use)) return false;
            }
            _currentIndex = 0;
            // Keeps actions that finish instantly from holding the tick. 22 loops still complete
            // in one update, as the loop test comes first; with 23, the 22nd pass uses up the
            // budget and the next update does the last one.
            if (--budget == 0) {
                GlobalLogger::Error(fmt::format("{0}.move_next dead loops", stateName()));
                return true;
            }
        }
    } catch (const std::exception& e) {
        // An ended run writes nothing more. Otherwise the state stays RUNING with `_currentIndex`
        // where it was, so the next update resumes from there.
        if (Ended(use)) return false;
        GlobalLogger::Error(fmt::format("updating {0}\r\n{1}", stateName(), e.what()));
        _status = CompStatus::RUNING;
        return true;
    }
}

// Makes one pass from `_currentIndex`, and several actions may succeed in the same update. If
// actions 0 and 1 succeed and 2 is running, the index stays at 2 and the next update starts there.
RpxState_Action::Pass RpxState_Action::update_tree(const CpxState_Action& state) {
    const auto& actions = state.actions;
    // Without actions the state never completes by itself; it has to be left through a transition
    // or a change from outside.
    if (actions.empty()) return Pass::Running;
    const int64_t use = useInstanceID;
    while (static_cast<size_t>(_currentIndex) < actions.size()) {
        CpxAction& action = *actions[static_cast<size_t>(_currentIndex)];
        const BehaviorStatus result = action.Update(_input, _output);
        if (Ended(use)) return Pass::Ended;
        switch (result) {
            case BehaviorStatus::Running:
                return Pass::Running;
            case BehaviorStatus::Failure:
                action.Stop(_input, _output);
                return Ended(use) ? Pass::Ended : Pass::Failure;
            case BehaviorStatus::Success:
                action.Stop(_input, _output);
                if (Ended(use)) return Pass::Ended;
                ++_currentIndex;
                break;
            default:
                detail::ThrowOutOfRange("status", static_cast<int32_t>(result));
        }
    }
    return Pass::Success;
}

// Completion outranks the template's own priority. An action priority of −5 is reported as 0.
int32_t RpxState_Action::priority() const {
    if (_status == CompStatus::COMPLETE) return -10000000;
    const auto* state = static_cast<const CpxState_Action*>(source.get());
    if (!state) return -10000;
    if (state->useStatePriority) return state->priority;
    return std::max(0, _output.priority);
}

// Stops the actions, returns the work data and then clears the links. The `_exiting` flag turns a
// nested call, made while an action is stopping, into a no-op.
void RpxState_Action::Exit() {
    if (_exiting) return;
    _exiting = true;
    const auto self = shared_from_this();
    const std::shared_ptr<CpxState> pinned = source;
    auto* state = dynamic_cast<CpxState_Action*>(pinned.get());
    if (state && _input.workData_) {
        _input.now_ = currentTime();
        // Stop goes to every action, whether or not it ran or was stopped before, so actions must
        // accept that. Each call has its own catch, so one failure keeps neither the others from
        // stopping nor the work data from going back.
        for (const auto& action : state->actions) {
            if (!_input.workData_) break;
            try {
                action->Stop(_input, _output);
            } catch (const std::exception& e) {
                GlobalLogger::Error(e);
            }
        }
        // Moved out first so that this run no longer holds the data when it is given back.
        std::shared_ptr<BtWorkData> data = std::move(_input.workData_);
        _input.EndRun();
        try {
            state->BackWorkData(std::move(data));
        } catch (const std::exception& e) {
            GlobalLogger::Error(e);
        }
    }
    _input.EndRun();
    _input.state = nullptr;
    _input.machine = nullptr;
    _input.entity = nullptr;
    _input.control = nullptr;
    _input.workData_ = nullptr;
    RpxState::Exit();
    // Lowered again because a pooled state is reused, and its next run must be able to exit.
    _exiting = false;
}

void RpxState_Machine::Enter() {
    auto* state = dynamic_cast<CpxState_Machine*>(source.get());
    if (!state || !state->machine) throw Error(fmt::format("{0} is not cpx_state machine", stateName()));
    const auto self = shared_from_this();
    childMachine = RpxMachine::Get(Pin(state->machine.get()));
    childMachine->Set(entity, machine, controller);
    childMachine->layer = machine ? machine->layer : 0;
    // The child's Enter may lead to this state's exit, which empties `childMachine`; the local
    // copy keeps the child alive until the call returns.
    const auto child = childMachine;
    child->Enter();
}

void RpxState_Machine::UpdateNow(double now) {
    if (!source) return;
    const auto self = shared_from_this();
    const int64_t use = useInstanceID;
    // The child goes first, and its update may end this state, hence the check before the
    // transitions are tested.
    if (const auto child = childMachine) child->UpdateNow(now);
    if (Ended(use)) return;
    UpdateTransition(now, CpxTransition::Run);
}

void RpxState_Machine::Exit() {
    // Emptying the member before the call means a nested exit finds no child to exit twice.
    if (const auto child = std::move(childMachine)) child->Exit();
    RpxState::Exit();
}

}  // namespace keln
