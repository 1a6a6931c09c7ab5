#include <benchmark/benchmark.h>

#include "bench/support/allocation_report.h"
#include "framework/entity/complex/complex_entity.h"
#include "framework/entity/machine/cpx_decoder.h"
#include "tests/support/machine_file_writer.h"
#include "tests/support/machine_kinds.h"

namespace keln {
namespace {

namespace m = support::machine;

class Walker final : public ComplexEntity {
public:
    void Initialize() override {}
};

/// Two states that a Float parameter moves between: each waits in a sequence over a long delay, and tests one
/// parameter condition per tick.
std::shared_ptr<CpxController> Patrol() {
    m::RegisterBuiltinKinds();
    const auto state = [](int64_t uuid, std::string name, int64_t to, float when) {
        m::Action delay = m::MakeAction(m::kind::kDelay, uuid * 10 + 1);
        delay.fields.Put(1.0e6f);
        m::Action sequence = m::MakeAction(m::kind::kSequence, uuid * 10, {delay});
        sequence.fields.Put(int32_t{0}, int32_t{0});
        m::State s = m::ActionState(uuid, std::move(name), {sequence}, uuid == 1);
        m::Condition condition = m::MakeCondition(m::kind::kParameterCondition, uuid * 100);
        condition.fields.Put(int64_t{900}, when, static_cast<int32_t>(ValueCompareType::Equal));
        m::Transition transition = m::MakeTransition(uuid * 1000, uuid, to, {condition}, CpxTransition::Run);
        transition.force = true;
        s.transitions = {transition};
        return s;
    };
    return CpxDecoder::DecodeSingle(m::Writer().Single(m::MakeController(
        "patrol",
        {m::MakeMachine(1, "legs", {state(1, "walk", 2, 1), state(2, "rest", 1, 0), m::OtherState(m::kStateAny, 3)})},
        {{900, "tired", 1, 0}})));
}

/// What a tick is measured against: the same number of virtual calls on tickers that do nothing.
struct Idle final : ITicker {
    void Tick(double now) override { benchmark::DoNotOptimize(now); }
};

void TickBareTickers(benchmark::State& state) {
    std::vector<std::shared_ptr<ITicker>> tickers;
    for (int64_t i = 0; i < state.range(); ++i) tickers.push_back(std::make_shared<Idle>());
    const support::AllocationReport allocations(state);
    double now = 0;
    for (auto _ : state) {
        now += 0.016;
        for (const auto& ticker : tickers) ticker->Tick(now);
    }
}
BENCHMARK(TickBareTickers)->Arg(1000);

void TickMachineEntities(benchmark::State& state) {
    const auto patrol = Patrol();
    std::vector<std::shared_ptr<Walker>> walkers;
    for (int64_t i = 0; i < state.range(); ++i) {
        walkers.push_back(std::make_shared<Walker>());
        walkers.back()->runtimeController()->ChangeSource(patrol);
    }
    double now = 0;
    for (int warm = 0; warm < 3; ++warm) {
        for (const auto& walker : walkers) walker->Tick(now);
    }
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        now += 0.016;
        for (const auto& walker : walkers) walker->Tick(now);
    }
}
BENCHMARK(TickMachineEntities)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// Two changes per iteration by transitions: the parameter flips, the Run-mode test of the current state fires.
void WarmStateChange(benchmark::State& state) {
    const auto patrol = Patrol();
    auto walker = std::make_shared<Walker>();
    walker->runtimeController()->ChangeSource(patrol);
    RpxParameter& values = walker->runtimeController()->GetParam();
    const int32_t tired = NameHash("tired");
    double now = 0;
    const auto flip = [&] {
        values.SetFloat(tired, 1);
        walker->Tick(now += 0.016);
        values.SetFloat(tired, 0);
        walker->Tick(now += 0.016);
    };
    for (int warm = 0; warm < 3; ++warm) flip();
    const support::AllocationReport allocations(state);
    for (auto _ : state) flip();
    if (walker->runtimeController()->GetRunningStateAt(0)->stateName() != "walk") state.SkipWithError("no change");
}
BENCHMARK(WarmStateChange);

/// Two forced changes by name with data, as script code makes them, and a tick (which starts a new count of changes).
void ForcedStateChange(benchmark::State& state) {
    const auto patrol = Patrol();
    auto walker = std::make_shared<Walker>();
    walker->runtimeController()->ChangeSource(patrol);
    const Value data(int64_t{5});
    double now = 0;
    const auto twice = [&] {
        walker->ChangeState("rest", 0, data);
        walker->ChangeState("walk", 0, data);
        walker->Tick(now += 0.016);
    };
    for (int warm = 0; warm < 3; ++warm) twice();
    const support::AllocationReport allocations(state);
    for (auto _ : state) twice();
}
BENCHMARK(ForcedStateChange);

}  // namespace
}  // namespace keln
