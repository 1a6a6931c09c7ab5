/*
 * Measures the per-frame cost of running tweens and the cost of starting them, with a hand-written
 * loop as the baseline for the former. Time is a plain double that the benchmarks advance by 1/60
 * second and pass to TweenManager::Tick, so no real clock is involved. StartRunning prepares the
 * tweens for TweenFrame, while StartTweens obtains and releases its own in batches.
 */
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/allocation_report.h"
#include "framework/runtime/tween/tween_lite.h"
#include "framework/runtime/tween/tween_manager.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

using Tweens = std::vector<std::shared_ptr<TweenLite<float>>>;

/// `count` eased float tweens that run for a day, each writing into its own slot of `values`.
Tweens StartRunning(int64_t count, std::vector<float>& values, double& now) {
    // `values` is sized before any slot address is taken and must not be resized while the tweens
    // run, since each callback holds a raw pointer into it. `now` is advanced in place, so the
    // caller carries on from the time last ticked.
    support::StartDrivenPlatform();
    TweenManager::Tick(now);
    values.assign(static_cast<size_t>(count), 0);
    Tweens tweens;
    for (int64_t index = 0; index < count; ++index) {
        float* const slot = &values[static_cast<size_t>(index)];
        auto tween = TweenLite<float>::Obtain(false);
        // 86,400 seconds at 60 frames a second is 5,184,000 frames, enough to keep tweens from
        // finishing while they are measured.
        tween->SetStartValue(0).SetEndValue(1).SetDuration(86'400).SetEaseType(EaseType::QuadEaseInOut);
        tween->OnExecute([slot](float v) { *slot = v; }).Play();
        tweens.push_back(std::move(tween));
    }
    now += 1.0 / 60;
    TweenManager::Tick(now);
    return tweens;
}

/// One frame of the manager with `count` tweens running.
void TweenFrame(benchmark::State& state) {
    std::vector<float> values;
    double now = 1'700'000'000;
    const Tweens tweens = StartRunning(state.range(0), values, now);
    {
        const support::AllocationReport report(state);
        for (auto _ : state) {
            now += 1.0 / 60;
            TweenManager::Tick(now);
        }
    }
    benchmark::DoNotOptimize(values.back());
    // Stopped while `values` still exists, because the callbacks write into it.
    for (const auto& tween : tweens) tween->Stop();
}
BENCHMARK(TweenFrame)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

/// The baseline: the same easing and blend over plain records, handed on through `std::function`.
void BareTweenLoop(benchmark::State& state) {
    struct Bare {
        float progress = 0;
        float start = 0;
        float end = 1;
        std::function<void(float)> write;
    };
    // Both vectors get their full size here, so the slot pointers stay valid.
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    std::vector<Bare> bare(values.size());
    for (size_t index = 0; index < bare.size(); ++index) {
        float* const slot = &values[index];
        bare[index].write = [slot](float v) { *slot = v; };
    }
    for (auto _ : state) {
        for (Bare& item : bare) {
            // Progress is the fraction of the day elapsed, about 0.00000019 more per frame.
            item.progress += (1.0f / 60) / 86'400;
            const float eased = TweenEasingFunctions::EaseInOutQuad(item.progress);
            item.write((item.end - item.start) * eased + item.start);
        }
    }
    benchmark::DoNotOptimize(values.back());
}
BENCHMARK(BareTweenLoop)->Arg(10'000)->Unit(benchmark::kMicrosecond);

/// Obtaining, configuring and playing `count` tweens from a warm pool; the time per tween stays flat as the count
/// grows.
void StartTweens(benchmark::State& state) {
    support::StartDrivenPlatform();
    double now = 1'700'000'000;
    TweenManager::Tick(now);
    const auto count = static_cast<size_t>(state.range(0));
    Tweens tweens;
    tweens.reserve(count);
    // Gives back every tween, then ticks one frame on. Clearing keeps the vector's capacity, so
    // refilling it never reallocates.
    const auto drain = [&] {
        for (const auto& tween : tweens) tween->Release();
        tweens.clear();
        now += 1.0 / 60;
        TweenManager::Tick(now);
    };
    // Holding `count` tweens at once before draining brings the pool up to the size a timed batch
    // needs.
    for (size_t index = 0; index < count; ++index) tweens.push_back(TweenLite<float>::Obtain(false));
    drain();
    const support::AllocationReport report(state);
    for (auto _ : state) {
        for (size_t index = 0; index < count; ++index) {
            auto tween = TweenLite<float>::Obtain(false);
            tween->SetEndValue(1).SetDuration(1).Play();
            tweens.push_back(std::move(tween));
        }
        // Releasing and ticking are off the clock, so only obtaining, configuring, playing and
        // storing are timed.
        state.PauseTiming();
        drain();
        state.ResumeTiming();
    }
    // Each iteration starts `count` tweens, so the rate is per tween and can be compared between
    // sizes.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(StartTweens)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keln
