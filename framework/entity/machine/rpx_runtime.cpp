#include "framework/entity/machine/rpx_runtime.h"

#include <fmt/format.h>

#include <atomic>
#include <typeinfo>

#include "framework/assets/lua/lua_manager.h"
#include "framework/entity/core/class_name.h"
#include "framework/foundation/containers/object_pool.h"

// The pools of the run-time classes, the base object, what scripts are handed of a run, and the ways from the state
// templates to their run-time classes. The states, the machine and the controller have files of their own.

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

}  // namespace

namespace detail {

std::string EntityText(const IEntity* entity) {
    if (!entity) return "null";
    return fmt::format("{0}({1})", ClassName(typeid(*entity)), entity->id());
}

std::string TypeNameOf(const std::type_info& type) { return ClassName(type); }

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
    obj->scriptLease.End();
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

std::shared_ptr<IEntity> SharedEntity(IEntity* entity) {
    auto* shared = dynamic_cast<std::enable_shared_from_this<IEntity>*>(entity);
    return shared ? shared->weak_from_this().lock() : nullptr;
}

Value ScriptContextOf(const TransitionContext& ctx) {
    ScriptTransitionContext script;
    script.transtion = Pin(ctx.transtion);
    if (ctx.control) script.control = LeaseOf<RpxController>(*ctx.control);
    if (ctx.machine) script.machine = LeaseOf<RpxMachine>(*ctx.machine);
    if (ctx.state) script.state = LeaseOf<RpxState>(*ctx.state);
    script.entity = SharedEntity(ctx.entity);
    script.now = ctx.now;
    return ToValue(std::move(script));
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

}  // namespace keln
