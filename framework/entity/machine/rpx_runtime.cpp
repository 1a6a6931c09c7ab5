#include "framework/entity/machine/rpx_runtime.h"

#include <fmt/format.h>

#include <atomic>
#include <typeinfo>

#include "framework/assets/lua/lua_manager.h"
#include "framework/foundation/containers/object_pool.h"
#include "framework/foundation/runtime/global_logger.h"

namespace keln {
namespace {

template <class T>
ObjectPool<T>& PoolOf() {
    static ObjectPool<T> pool;
    return pool;
}

template <class T>
std::atomic<int64_t>& CounterOf() {
    static std::atomic<int64_t> counter{0};
    return counter;
}

const std::string kEmpty;

constexpr int32_t kMaxChanges = 11;
constexpr int32_t kMaxPasses = 22;

template <class T>
std::shared_ptr<T> PinOf(T* object) {
    return object ? std::static_pointer_cast<T>(object->shared_from_this()) : nullptr;
}

}  // namespace

namespace detail {

std::string EntityText(const IEntity* entity) {
    if (!entity) return "null";
    return fmt::format("{0}({1})", TypeName(typeid(*entity)), entity->id());
}

std::string TypeNameOf(const std::type_info& type) { return TypeName(type); }

}  // namespace detail

template <class T>
std::shared_ptr<T> RpxPool<T>::Get() {
    std::shared_ptr<T> obj = PoolOf<T>().Get();
    if (obj->instanceID == 0) obj->instanceID = CounterOf<T>().fetch_add(1) + 1;
    obj->fromPool = true;
    ++obj->useInstanceID;
    return obj;
}

template <class T>
void RpxPool<T>::Release(const std::shared_ptr<T>& obj) {
    if (!obj || !obj->fromPool) return;
    obj->fromPool = false;
    PoolOf<T>().Release(obj);
}

template <class T>
int32_t RpxPool<T>::countInactive() {
    return PoolOf<T>().countInactive();
}

template class RpxPool<RpxMachine>;
template class RpxPool<RpxState_Action>;
template class RpxPool<RpxState_Any>;
template class RpxPool<RpxState_Machine>;
template class RpxPool<CpxState_Exit::Runtime>;

// ---- records

void CpxInput::NewRun() {
    static std::atomic<uint64_t> runs{0};
    runId = runs.fetch_add(1, std::memory_order_relaxed) + 1;
}

Blackboard* CpxInput::blackboard() const { return control ? &control->blackboard() : nullptr; }
RpxParameter* CpxInput::GetParam() const { return control ? &control->GetParam() : nullptr; }

Value ScriptContextOf(const TransitionContext& ctx) {
    if (!LuaManager::luaState()) return {};
    LuaTable table = LuaManager::NewTable();
    table.Set("transtion", ctx.transtion ? ctx.transtion->uuid : 0);
    if (ctx.control) table.Set("control", PinOf(ctx.control));
    if (ctx.machine) table.Set("machine", ctx.machine->layer);
    table.Set("state", ctx.state ? ctx.state->stateName() : kEmpty);
    if (auto* shared = dynamic_cast<std::enable_shared_from_this<IEntity>*>(ctx.entity)) {
        table.Set("entity", shared->weak_from_this().lock());
    }
    table.Set("now", ctx.now);
    return ToValue(table);
}

// ---- templates' run-time classes

namespace {

/// A pooled run-time state of kind `R`, for the template `source`, which it holds while it runs.
template <class R, class Source>
std::shared_ptr<RpxState> PooledRuntime(Source* source) {
    auto runtime = RpxPool<R>::Get();
    runtime->source = Pin(source);
    return runtime;
}

/// Gives a run-time state back to the pool of kind `R`; one of another kind is not this template's to pool.
template <class R>
void ReturnToPool(const std::shared_ptr<RpxState>& runtime) {
    if (!runtime) return;
    if (const RpxState& held = *runtime; typeid(held) == typeid(R))
        RpxPool<R>::Release(std::static_pointer_cast<R>(runtime));
}

}  // namespace

std::shared_ptr<RpxState> CpxState_Action::GetRuntime() { return PooledRuntime<RpxState_Action>(this); }

void CpxState_Action::BackPool(const std::shared_ptr<RpxState>& runtime) { ReturnToPool<RpxState_Action>(runtime); }

CpxState_Machine::CpxState_Machine() : machine(std::make_shared<CpxMachine>()) { machine->parent = this; }

std::shared_ptr<RpxState> CpxState_Machine::GetRuntime() { return PooledRuntime<RpxState_Machine>(this); }

void CpxState_Machine::BackPool(const std::shared_ptr<RpxState>& runtime) { ReturnToPool<RpxState_Machine>(runtime); }

std::shared_ptr<RpxState> CpxState_Any::GetRuntime() { return PooledRuntime<RpxState_Any>(this); }

void CpxState_Any::BackPool(const std::shared_ptr<RpxState>& runtime) { ReturnToPool<RpxState_Any>(runtime); }

// Exit states have no run-time behaviour: a change into one is refused before the current state is left.
std::shared_ptr<RpxState> CpxState_Exit::GetRuntime() {
    throw InvalidOperationError("The method or operation is not implemented.");
}

void CpxState_Exit::BackPool(const std::shared_ptr<RpxState>& runtime) { ReturnToPool<Runtime>(runtime); }

// ---- core

int64_t RpxCore::entityId() const { return entity ? entity->id() : -1; }
int64_t RpxCore::machineId() const { return machine && machine->sourceMachine ? machine->sourceMachine->uuid : -1; }

RpxCore& RpxCore::Set(IComplexEntity* e, RpxMachine* m, RpxController* c) {
    entity = e;
    machine = m;
    controller = c;
    return *this;
}

void RpxCore::Exit() {
    entity = nullptr;
    machine = nullptr;
    controller = nullptr;
}

// ---- states

void RpxState::Exit() {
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

bool RpxState::UpdateTransition(double now, int32_t mode) {
    if (!source || !machine) return false;
    // Pools keep run-time objects alive while they are out; only the template may go with the last controller.
    const std::shared_ptr<CpxState> pinned = source;
    RpxMachine* const owner = machine;
    const int64_t use = useInstanceID;
    TransitionContext ctx{nullptr, controller, owner, this, entity, now};
    try {
        for (const auto& transition : pinned->transitions) {
            if ((transition->checkMode & mode) == 0 || !transition->destiny) continue;
            ctx.transtion = transition.get();
            const bool valid = transition->IsValidate(ctx);
            if (Ended(use)) return true;
            if (valid && owner->ChangeState(transition->destiny, transition.get())) return true;
            if (Ended(use)) return true;
        }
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

// ---- action state

void RpxState_Action::Enter() {
    auto* state = dynamic_cast<CpxState_Action*>(source.get());
    if (!state) throw Error(fmt::format("{0} is not cpx_state action", stateName()));
    const auto self = shared_from_this();
    _currentIndex = 0;
    _currLoop = 0;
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
    if (UpdateTransition(now, CpxTransition::End) || Ended(use)) return;
    owner->ChangeState(nullptr, nullptr);
}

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
            if (++_currLoop >= _maxLoop) {
                _status = CompStatus::COMPLETE;
                return true;
            }
            for (const auto& action : state->actions) {
                action->Reset(_input, _output);
                if (Ended(use)) return false;
            }
            _currentIndex = 0;
            if (--budget == 0) {
                GlobalLogger::Error(fmt::format("{0}.move_next dead loops", stateName()));
                return true;
            }
        }
    } catch (const std::exception& e) {
        if (Ended(use)) return false;
        GlobalLogger::Error(fmt::format("updating {0}\r\n{1}", stateName(), e.what()));
        _status = CompStatus::RUNING;
        return true;
    }
}

RpxState_Action::Pass RpxState_Action::update_tree(const CpxState_Action& state) {
    const auto& actions = state.actions;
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
                throw ArgumentOutOfRangeError(
                    "status", fmt::format("Specified argument was out of the range of valid values. (Parameter "
                                          "'status')\nActual value was {0}.",
                                          static_cast<int32_t>(result)));
        }
    }
    return Pass::Success;
}

int32_t RpxState_Action::priority() const {
    if (_status == CompStatus::COMPLETE) return -10000000;
    const auto* state = static_cast<const CpxState_Action*>(source.get());
    if (!state) return -10000;
    if (state->useStatePriority) return state->priority;
    return std::max(0, _output.priority);
}

void RpxState_Action::Exit() {
    if (_exiting) return;
    _exiting = true;
    const auto self = shared_from_this();
    const std::shared_ptr<CpxState> pinned = source;
    auto* state = dynamic_cast<CpxState_Action*>(pinned.get());
    if (state && _input.workData_) {
        _input.now_ = currentTime();
        for (const auto& action : state->actions) {
            if (!_input.workData_) break;
            try {
                action->Stop(_input, _output);
            } catch (const std::exception& e) {
                GlobalLogger::Error(e);
            }
        }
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
    _exiting = false;
}

// ---- sub-machine state

void RpxState_Machine::Enter() {
    auto* state = dynamic_cast<CpxState_Machine*>(source.get());
    if (!state || !state->machine) throw Error(fmt::format("{0} is not cpx_state machine", stateName()));
    const auto self = shared_from_this();
    childMachine = RpxMachine::Get(Pin(state->machine.get()));
    childMachine->Set(entity, machine, controller);
    childMachine->layer = machine ? machine->layer : 0;
    const auto child = childMachine;
    child->Enter();
}

void RpxState_Machine::UpdateNow(double now) {
    if (!source) return;
    const auto self = shared_from_this();
    const int64_t use = useInstanceID;
    if (const auto child = childMachine) child->UpdateNow(now);
    if (Ended(use)) return;
    UpdateTransition(now, CpxTransition::Run);
}

void RpxState_Machine::Exit() {
    if (const auto child = std::move(childMachine)) child->Exit();
    RpxState::Exit();
}

// ---- machine

std::string& RpxMachine::error() {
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
    _recruisiveCount = 0;
    if (!sourceMachine) throw Error("machine without template");
    if (!anyState) throw Error(fmt::format("machine {0} has no any state", sourceMachine->name));
    if (!sourceMachine->enterState) throw Error(fmt::format("machine {0} has no state to enter", sourceMachine->name));
    const auto self = shared_from_this();
    const auto any = anyState;
    any->Set(entity, this, controller);
    any->Enter();
    ChangeState(sourceMachine->enterState, nullptr);
}

void RpxMachine::UpdateNow(double now) {
    _recruisiveCount = 0;
    if (const auto state = currentState) state->UpdateNow(now);
}

void RpxMachine::Exit() {
    if (!fromPool && !sourceMachine) return;
    const auto self = PinOf(this);
    _events.RemoveAllListeners();
    _blockState = nullptr;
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
        if (transition && currentState && !transition->canTransferToSelf && target == current) return false;
        if (currentState && target != current && target->forcastPriority() < currentState->priority()) {
            if (!(transition && transition->force)) {
                _blockState = target;
                return false;
            }
        }
        _blockState = nullptr;
    } else {
        const int64_t use = useInstanceID;
        if (_blockState) {
            target = std::exchange(_blockState, nullptr);
        } else {
            const double now = entity ? entity->time().time : 0;
            if (const auto any = anyState) target = any->Think(now);
            if (useInstanceID != use || !sourceMachine) return false;
            if (!target) target = sourceMachine->defaultState;
        }
        if (!target) {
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

void RpxMachine::ChangeState(std::string_view stateName, const Value& data) {
    if (!sourceMachine) return;
    CpxState* target = sourceMachine->GetStateByName(stateName);
    if (!target) return;
    const auto self = shared_from_this();
    change_state(target->GetRuntime(), &data);
}

void RpxMachine::change_state(const std::shared_ptr<RpxState>& runtime, const Value* data) {
    if (++_recruisiveCount >= kMaxChanges) {
        _recruisiveCount = 0;
        std::string& text = error();
        text.clear();
        fmt::format_to(std::back_inserter(text), "[{0}] Machine:recrusive {1}:\r\ncurrentStatue={2}\r\nnextState={3}",
                       detail::EntityText(entity), entity ? entity->name() : "",
                       currentState ? currentState->stateName() : "", runtime ? runtime->stateName() : "");
        if (runtime && runtime->source) {
            const std::shared_ptr<CpxState> template_ = runtime->source;
            runtime->Exit();
            template_->BackPool(runtime);
        }
        throw Error(text);
    }
    const int64_t use = useInstanceID;
    const std::shared_ptr<RpxState> left = currentState;
    const std::shared_ptr<CpxState> leftSource = left ? left->source : nullptr;
    const std::shared_ptr<CpxState> enteredSource = runtime ? runtime->source : nullptr;
    const std::string& leftName = leftSource ? leftSource->stateName : kEmpty;
    const std::string& enteredName = enteredSource ? enteredSource->stateName : kEmpty;
    const auto ended = [&] { return useInstanceID != use || !sourceMachine; };

    if (left) left->Exit();
    if (ended()) {
        if (leftSource) leftSource->BackPool(left);
        if (runtime && enteredSource) enteredSource->BackPool(runtime);
        return;
    }
    currentState = runtime;
    if (runtime) {
        if (data && controller) controller->blackboard().Set<Value>(CpxState::TEMP_DATA, *data);
        runtime->Set(entity, this, controller);
        runtime->Enter();
    }
    if (leftSource) leftSource->BackPool(left);
    if (!ended() && !_events.Empty()) _events.Invoke(leftName, enteredName);
}

RpxState* RpxMachine::GetRunningState() const {
    RpxState* state = currentState.get();
    while (auto* sub = dynamic_cast<RpxState_Machine*>(state)) {
        if (!sub->childMachine) return nullptr;
        state = sub->childMachine->currentState.get();
    }
    return state;
}

// ---- controller

RpxController::RpxController() = default;

void RpxController::ChangeSource(std::shared_ptr<CpxController> src) {
    if (!src || src == source) return;
    _nextcpx = std::move(src);
    if (!_updating) ApplyPending();
}

void RpxController::ApplyPending() {
    std::shared_ptr<CpxController> next = std::move(_nextcpx);
    _nextcpx = nullptr;
    if (!next) return;
    const auto self = weak_from_this().lock();
    ++_generation;
    const auto machines = std::move(_machines);
    _machines.clear();
    for (const auto& machine : machines) {
        if (machine) machine->Exit();
    }
    _param.Set(next);
    _bb.Clear();
    source = std::move(next);
    try {
        Enter();
    } catch (const std::exception& e) {
        GlobalLogger::Error(e.what());
    }
}

void RpxController::Enter() {
    if (!source) return;
    const std::shared_ptr<CpxController> running = source;
    const uint64_t generation = _generation;
    _entered = true;
    _machines.assign(running->machines.size(), nullptr);
    for (size_t i = 0; i < running->machines.size(); ++i) {
        auto machine = RpxMachine::Get(Pin(running->machines[i].get()));
        machine->Set(entity, this->machine, this);
        machine->layer = static_cast<int32_t>(i);
        _machines[i] = machine;
        try {
            machine->Enter();
        } catch (...) {
            if (_generation == generation && i < _machines.size()) _machines[i] = nullptr;
            machine->Exit();
            throw;
        }
        if (_generation != generation) return;
    }
}

void RpxController::UpdateNow(double now) {
    if (!_entered) return;
    const auto self = weak_from_this().lock();
    ApplyPending();
    const uint64_t generation = _generation;
    _updating = true;
    try {
        for (size_t i = 0; i < _machines.size(); ++i) {
            const std::shared_ptr<RpxMachine> machine = _machines[i];
            if (!machine) continue;
            machine->UpdateNow(now);
            if (_generation != generation) break;
        }
    } catch (const std::exception& e) {
        _updating = false;
        GlobalLogger::Error(e);
        throw;
    }
    _updating = false;
}

void RpxController::Exit() {
    const auto self = weak_from_this().lock();
    ++_generation;
    const auto machines = std::move(_machines);
    _machines.clear();
    for (const auto& machine : machines) {
        if (machine) machine->Exit();
    }
    _param.Clear();
    _bb.Clear();
    _nextcpx = nullptr;
    source = nullptr;
    _entered = false;
    _updating = false;
    RpxCore::Exit();
}

RpxMachine* RpxController::GetMachineAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _machines.size()) return nullptr;
    return _machines[static_cast<size_t>(index)].get();
}

RpxState* RpxController::GetRunningStateAt(int32_t index) const {
    RpxMachine* machine = GetMachineAt(index);
    return machine ? machine->GetRunningState() : nullptr;
}

int32_t RpxController::machineCount() const { return source ? static_cast<int32_t>(source->machines.size()) : 0; }

RpxController& RpxController::GetRoot() {
    RpxController* root = this;
    while (root->controller) root = root->controller;
    return *root;
}

void RpxController::AddListener(int32_t layer, const StateChangeListener& act) {
    if (RpxMachine* machine = GetMachineAt(layer)) machine->AddListener(act);
}

void RpxController::RemoveListener(int32_t layer, const StateChangeListener& act) {
    if (RpxMachine* machine = GetMachineAt(layer)) machine->RemoveListener(act);
}

}  // namespace keln
