#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "bench/support/allocation_report.h"
#include "framework/foundation/runtime/system_time.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "framework/runtime/tasks/thread_system.h"
#include "framework/runtime/ticker/game_ticker.h"
#include "framework/runtime/ticker/ticker_center.h"
#include "platform/device/clock.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

struct Counter final : ITicker {
    void Tick(double now) override { sum += now; }
    double sum = 0;
};

/// One frame of the tick centre with the game loop registered and nothing in its lists.
void IdleGameTick(benchmark::State& state) {
    support::StartDrivenPlatform();
    GameTicker::Start();
    TickerCenter::tick();
    TickerCenter::lateTick();
    {
        const support::AllocationReport report(state);
        for (auto _ : state) {
            Clock::Advance(1.0 / 60);
            TickerCenter::tick();
            TickerCenter::lateTick();
        }
    }
}
BENCHMARK(IdleGameTick);

/// The baseline: the time snapshot that every frame takes anyway.
void SnapshotOnly(benchmark::State& state) {
    support::StartDrivenPlatform();
    for (auto _ : state) {
        Clock::Advance(1.0 / 60);
        SystemTime::Update();
    }
}
BENCHMARK(SnapshotOnly);

void TickerHeapPass(benchmark::State& state) {
    TickerHeap heap;
    std::vector<std::shared_ptr<Counter>> counters;
    for (int64_t index = 0; index < state.range(0); ++index) {
        counters.push_back(std::make_shared<Counter>());
        heap.Add(counters.back());
    }
    heap.Execute(1);
    {
        const support::AllocationReport report(state);
        for (auto _ : state) heap.Execute(1);
    }
    benchmark::DoNotOptimize(counters.front()->sum);
}
BENCHMARK(TickerHeapPass)->Arg(1000);

/// The baseline: a plain vector walked by index, with no holes, pause or clearing to mind.
void PlainTickerLoop(benchmark::State& state) {
    std::vector<std::shared_ptr<ITicker>> tickers;
    for (int64_t index = 0; index < state.range(0); ++index) tickers.push_back(std::make_shared<Counter>());
    for (auto _ : state) {
        for (size_t index = 0; index < tickers.size(); ++index) tickers[index]->Tick(1);
    }
    benchmark::DoNotOptimize(tickers.front());
}
BENCHMARK(PlainTickerLoop)->Arg(1000);

Routine Endless() {
    for (;;) co_yield Wait::Frame();
}

void StepMainThreadTasks(benchmark::State& state) {
    std::vector<std::shared_ptr<CoroutineTask>> tasks;
    for (int64_t index = 0; index < state.range(0); ++index) tasks.push_back(CoroutineTask::StartCoroutine(Endless()));
    CoroutineTask::Update();
    {
        const support::AllocationReport report(state);
        for (auto _ : state) CoroutineTask::Update();
    }
    for (const auto& task : tasks) task->Cancel();
    CoroutineTask::Update();
}
BENCHMARK(StepMainThreadTasks)->Arg(1000);

/// A hand-in to the workers with one argument: the delegate that wraps the caller's action is the only allocation.
void HandInToWorkers(benchmark::State& state) {
    static const bool setUp = [] {
        support::StartDrivenPlatform();
        ThreadSystem::Setup();
        return true;
    }();
    benchmark::DoNotOptimize(setUp);
    static std::atomic<int64_t> sum = 0;
    const auto action = [](int64_t value) { sum.fetch_add(value, std::memory_order_relaxed); };
    for (int warm = 0; warm < 1000; ++warm) ThreadSystem::Run(action, int64_t{1});
    while (ThreadSystem::countTask() > 0) std::this_thread::yield();
    {
        const support::AllocationReport report(state);
        int64_t handedIn = 0;
        for (auto _ : state) {
            ThreadSystem::Run(action, int64_t{1});
            // Batches of 512, so that the workers' lists do not grow beyond what the warm-up made.
            if (++handedIn % 512 == 0) {
                state.PauseTiming();
                while (ThreadSystem::countTask() > 0) std::this_thread::yield();
                state.ResumeTiming();
            }
        }
    }
    while (ThreadSystem::countTask() > 0) std::this_thread::yield();
}
BENCHMARK(HandInToWorkers);

}  // namespace
}  // namespace keln
