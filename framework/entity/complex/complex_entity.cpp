/*
 * Drives an entity through its tick and its teardown. A tick runs the controller first, then the
 * auxiliary queue, and last carries out a dispose that was marked along the way. Callbacks made
 * from here may dispose the entity or change the queue, so the methods hold local shared pointers
 * and look again at the members after such calls. Teardown empties `_controller` and
 * `_auxiliaries`, and the public operations treat an empty member like a disposed entity.
 */
#include "framework/entity/complex/complex_entity.h"

#include "framework/runtime/ticker/game_ticker.h"

namespace keln {

namespace {
// A function-local static is built on first use, so an entity constructed during static
// initialisation of another source file still finds a live counter.
std::atomic<int32_t>& Counter() {
    static std::atomic<int32_t> counter{0};
    return counter;
}
}  // namespace

// `fetch_add` returns the value before the addition, so the first entity gets 1 and `EntityCount`
// equals the highest number handed out.
int32_t detail::NextEntityCount() { return Counter().fetch_add(1) + 1; }
int32_t detail::EntityCount() { return Counter().load(); }

// The cast picks `IAuxInternalTick` and not `ITicker`: an `IAuxGlobalTick` is an `ITicker` too,
// and would otherwise be ticked here as well as by its own ticker.
void ComplexEntity::AuxiliaryQueue::OnExecute(std::vector<Item>& queue, double now) {
    static const bool never = false;
    Walk(queue, never, [now](IAuxiliary& aux) {
        if (auto* ticked = dynamic_cast<IAuxInternalTick*>(&aux)) ticked->Tick(now);
    });
}

ComplexEntity::ComplexEntity()
    : _time(GameTicker::GetTime()),
      _controller(std::make_shared<RpxController>()),
      _auxiliaries(std::make_shared<AuxiliaryQueue>()) {
    // The back link is a raw pointer because no `shared_ptr` owns the entity yet while its
    // constructor runs.
    _controller->Set(this, nullptr, nullptr);
}

// `runtimeController` hands out shared ownership, so the controller can outlive the entity. The
// comparison leaves alone a controller that meanwhile belongs to another entity.
ComplexEntity::~ComplexEntity() {
    // Destroyed without a dispose: nothing is torn down but the back links, which must not dangle.
    if (_controller && _controller->entity == this) _controller->entity = nullptr;
}

void ComplexEntity::Tick(double now) {
    if (isDisposed()) return;
    // Keeps the entity alive to the end of the tick, since a state or an auxiliary may drop the
    // last outside reference and the lines below still read members.
    const auto self = weak_from_this().lock();
    UpdateController(now);
    if (isDisposed()) return;
    UpdateAuxiliary(now);
    // The mark is read only here, so an entity marked during the controller update still ticks its
    // auxiliaries once before it goes.
    if (willDispose()) Dispose();
}

// The local copy keeps the controller alive during the update, even if a state disposes the entity
// and `DoDispose` empties the member.
void ComplexEntity::UpdateController(double now) {
    if (const auto controller = _controller) controller->UpdateNow(now);
}

void ComplexEntity::UpdateAuxiliary(double now) {
    if (const auto queue = _auxiliaries) queue->Execute(now);
}

// Each member is moved out before its `Exit` calls. `isDisposed` still reads false at this stage,
// so the empty member is what turns away an `Attach` or `Detach` made from inside an auxiliary's
// `Exit`. The controller exits while the auxiliaries are still attached, and the base raises the
// dispose event after both are gone.
void ComplexEntity::DoDispose(bool disposing) {
    if (disposing) {
        if (const auto controller = std::move(_controller)) controller->Exit();
        if (const std::shared_ptr<AuxiliaryQueue> queue = std::move(_auxiliaries)) {
            // An auxiliary's Exit may change the queue: each step checks where it stands.
            for (int32_t at = queue->size() - 1; at >= 0; --at) {
                if (at >= queue->size()) continue;
                if (const auto aux = (*queue)[at]) aux->Exit();
            }
            queue->Dispose();
        }
    }
    EntityOf<IComplexEntity>::DoDispose(disposing);
}

void ComplexEntity::ChangeState(const std::string& stateName, int32_t layer, Value arg) {
    if (isDisposed() || !_controller) return;
    const auto controller = _controller;
    if (RpxMachine* machine = controller->GetMachineAt(layer)) {
        // Pinned because the state change may dispose the entity, which gives up its hold on the
        // controller while the machine is still running.
        const auto pinned = std::static_pointer_cast<RpxMachine>(machine->shared_from_this());
        pinned->ChangeState(stateName, arg);
    }
}

// The link is set before `Enter`, so that `Enter` can use its entity. `aux` is returned even when
// the queue did not take it, so a result that is not null does not prove that it was added.
std::shared_ptr<IAuxiliary> ComplexEntity::Attach(std::shared_ptr<IAuxiliary> aux) {
    if (isDisposed() || !_auxiliaries) return nullptr;
    if (_auxiliaries->Add(aux)) {
        aux->SetEntity(this);
        aux->Enter();
    }
    return aux;
}

// `Exit` runs only if the queue really held `aux`, which is returned either way.
std::shared_ptr<IAuxiliary> ComplexEntity::Detach(std::shared_ptr<IAuxiliary> aux) {
    if (isDisposed() || !_auxiliaries) return nullptr;
    if (_auxiliaries->Remove(aux)) aux->Exit();
    return aux;
}

bool ComplexEntity::Detach(int32_t at) {
    if (isDisposed() || !_auxiliaries) return false;
    const auto removed = _auxiliaries->Remove(at);
    if (!removed) return false;
    removed->Exit();
    return true;
}

void ComplexEntity::DetachAll(AuxiliaryFilter wanted) {
    if (isDisposed() || !_auxiliaries) return;
    // Runs backwards so that a removal does not shift the entries still to be visited. If an
    // `Exit` at 3 shrinks the queue to 2 entries, 2 is skipped and the walk goes on at 1.
    for (int32_t at = _auxiliaries->size() - 1; at >= 0; --at) {
        if (!_auxiliaries || at >= _auxiliaries->size()) continue;
        const auto aux = (*_auxiliaries)[at];
        if (!aux || !wanted(*aux)) continue;
        aux->Exit();
        // `Exit` may have disposed the entity, which leaves the member empty.
        if (_auxiliaries) _auxiliaries->Remove(aux);
    }
}

std::shared_ptr<IAuxiliary> ComplexEntity::GetAttach(AuxiliaryFilter wanted) const {
    if (isDisposed() || !_auxiliaries) return nullptr;
    for (const auto& aux : *_auxiliaries) {
        if (aux && wanted(*aux)) return aux;
    }
    return nullptr;
}

// Matches are appended in attach order; what `list` already holds stays.
void ComplexEntity::GetAttachs(AuxiliaryFilter wanted, std::vector<std::shared_ptr<IAuxiliary>>& list) const {
    if (isDisposed() || !_auxiliaries) return;
    for (const auto& aux : *_auxiliaries) {
        if (aux && wanted(*aux)) list.push_back(aux);
    }
}

int32_t ComplexEntity::GetAttackCount(AuxiliaryFilter wanted) const {
    if (isDisposed() || !_auxiliaries) return 0;
    int32_t found = 0;
    // `&&` binds tighter than `?:`, so an empty slot counts 0 and never reaches the filter.
    for (const auto& aux : *_auxiliaries) found += aux && wanted(*aux) ? 1 : 0;
    return found;
}

// Counts filled slots only, so the result can be lower than the queue's `size()`.
int32_t ComplexEntity::countAttaches() const {
    if (isDisposed() || !_auxiliaries) return 0;
    int32_t found = 0;
    for (const auto& aux : *_auxiliaries) found += aux ? 1 : 0;
    return found;
}

std::shared_ptr<IAuxiliary> ComplexEntity::GetAttachAt(int32_t at) const {
    if (isDisposed() || !_auxiliaries) return nullptr;
    return (*_auxiliaries)[at];
}

void ComplexEntity::AddListener(int32_t layer, const StateChangeListener& act) {
    if (!isDisposed() && _controller) _controller->AddListener(layer, act);
}

void ComplexEntity::RemoveListener(int32_t layer, const StateChangeListener& act) {
    if (!isDisposed() && _controller) _controller->RemoveListener(layer, act);
}

}  // namespace keln
