/*
 * Provides an action and a condition whose callbacks are looked up by uuid in one shared Probes
 * store. RegisterProbes ties their codes to factories and readers and has to run before a
 * controller that uses them is decoded. While a machine runs, the decoded objects call into the
 * store, and the actions also add to its trace. The store lasts as long as the process, so tests
 * that compare the trace must start from a fresh one.
 */
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/entity/machine/rpx_context.h"
#include "framework/entity/machine/rpx_runtime.h"
#include "tests/support/machine_kinds.h"

// Test kinds whose behaviour each test scripts by uuid, and which record what the run-time asks of them.

namespace keln::testing {

// The Python script in cpx_decoder_test.cpp writes the same two codes as plain numbers; change
// them together.
inline constexpr int32_t kProbeAction = 1001;
inline constexpr int32_t kProbeCondition = 2001;

// A uuid without an entry has a default: update succeeds at once, answer is false, and start and
// stop only leave their line in the trace. Callbacks often hold references to a test's locals and
// must not run after that test.
struct Probes {
    std::vector<std::string> trace;
    std::unordered_map<int64_t, std::function<BehaviorStatus(CpxInput&)>> update;
    std::unordered_map<int64_t, std::function<void(CpxInput&)>> start;
    std::unordered_map<int64_t, std::function<void(CpxInput&)>> stop;
    std::unordered_map<int64_t, std::function<bool(const TransitionContext&)>> answer;

    static Probes& get() {
        static Probes probes;
        return probes;
    }
};

class ProbeAction final : public CpxAction {
public:
    void OnStart(CpxInput& input, CpxOutput&) override {
        Probes::get().trace.push_back("start " + std::to_string(uuid));
        // Set before the scripted callback, which may itself touch the run.
        GetContext<RpxZero>(input).setStatus(CompStatus::RUNING);
        if (auto found = Probes::get().start.find(uuid); found != Probes::get().start.end()) found->second(input);
    }
    BehaviorStatus OnUpdate(CpxInput& input, CpxOutput&) override {
        Probes::get().trace.push_back("update " + std::to_string(uuid));
        const auto found = Probes::get().update.find(uuid);
        const BehaviorStatus result =
            found == Probes::get().update.end() ? BehaviorStatus::Success : found->second(input);
        // As real leaves do, the result is also the stored status, unless the run has ended meanwhile.
        if (!input.workData()) return result;
        GetContext<RpxZero>(input).setStatus(result == BehaviorStatus::Running   ? CompStatus::RUNING
                                             : result == BehaviorStatus::Success ? CompStatus::COMPLETE
                                                                                 : CompStatus::FAILURE);
        return result;
    }
    // Leaving a state also stops actions that never started, so a "stop" without its "start" in
    // the trace is normal.
    void OnStop(CpxInput& input, CpxOutput&) override {
        Probes::get().trace.push_back("stop " + std::to_string(uuid));
        if (auto found = Probes::get().stop.find(uuid); found != Probes::get().stop.end()) found->second(input);
    }
};

class ProbeCondition final : public CpxCondition {
public:
    // An unscripted condition is false, so a transition that needs it is not taken by accident.
    bool CheckValidate(const TransitionContext& ctx) override {
        const auto found = Probes::get().answer.find(uuid);
        return found != Probes::get().answer.end() && found->second(ctx);
    }
};

inline void RegisterProbes() {
    // The static's initializer runs on the first call only; later calls return without registering
    // the codes again.
    static const bool once = [] {
        support::machine::RegisterStructureReaders();
        CpxMachineFactory::Register(
            kProbeAction, CpxMachineFactory::NewAction([]() -> std::shared_ptr<CpxAction> {
                return std::make_shared<ProbeAction>();
            }),
            CpxMachineFactory::CpxReader([](IByteReader& ba, const CpxStringPool&, CpxCore& cpx) {
                // The probes have no fields of their own, so the shared base layout is the whole
                // payload. The cast to a reference throws if the object is of another kind.
                support::machine::ReadActionBase(ba, dynamic_cast<CpxAction&>(cpx));
            }));
        CpxMachineFactory::Register(
            kProbeCondition, CpxMachineFactory::NewCondition([]() -> std::shared_ptr<CpxCondition> {
                return std::make_shared<ProbeCondition>();
            }),
            CpxMachineFactory::CpxReader([](IByteReader& ba, const CpxStringPool& sp, CpxCore& cpx) {
                support::machine::ReadConditionBase(ba, sp, dynamic_cast<CpxCondition&>(cpx));
            }));
        return true;
    }();
    (void)once;
}

}  // namespace keln::testing
