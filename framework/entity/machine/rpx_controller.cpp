/*
 * Runs one machine per layer of a controller template and can swap that template while running.
 * ChangeSource stores the new template and ApplyPending replaces machines, parameters and
 * blackboard, either at once or, during an update, at the start of the next UpdateNow.
 * ExitMachines raises _generation, which tells the loops in Enter and UpdateNow that a callback
 * has replaced or ended the machines they were walking.
 */
#include "framework/entity/machine/rpx_runtime.h"
#include "framework/foundation/runtime/global_logger.h"

// A running controller: its source changes, now or at the next update, and the update of its layers.

namespace keln {

RpxController::RpxController() = default;

void RpxController::ChangeSource(std::shared_ptr<CpxController> src) {
    if (!src || src == source) return;
    // A second request within one update overwrites the first, so the last one wins.
    _nextcpx = std::move(src);
    if (!_updating) ApplyPending();
}

void RpxController::ExitMachines() {
    ++_generation;
    // The list is emptied before the exits, so GetMachineAt gives null to code that runs during
    // them.
    const auto machines = std::move(_machines);
    _machines.clear();
    for (const auto& machine : machines) {
        if (machine) machine->Exit();
    }
}

void RpxController::ApplyPending() {
    std::shared_ptr<CpxController> next = std::move(_nextcpx);
    _nextcpx = nullptr;
    if (!next) return;
    const auto self = weak_from_this().lock();
    ExitMachines();
    // Defaults must be loaded before Enter, because entering states may already read parameters.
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
    // If entering layer 0 of 3 changes the source, generation 4 becomes 5, the nested Enter fills
    // _machines, and this loop returns before it creates layer 1.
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
            // The slot is cleared only while the list still belongs to this run. Layers entered
            // earlier keep running.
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
    // Applied before the generation is read, so this swap does not stop the loop below.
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
    // Machines exit while parameters and blackboard still hold their values.
    ExitMachines();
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
    // The listener lives on the running machine, whose Exit removes it, so it must be added again
    // after a source change.
    if (RpxMachine* machine = GetMachineAt(layer)) machine->AddListener(act);
}

void RpxController::RemoveListener(int32_t layer, const StateChangeListener& act) {
    if (RpxMachine* machine = GetMachineAt(layer)) machine->RemoveListener(act);
}

}  // namespace keln
