/*
 * Measures event dispatch and the reuse of pooled scene objects, each next to a simpler baseline.
 * The event benchmarks call the same counter method through SimpleEvent and through a vector of
 * std::function. The scene benchmarks work on copies of one small template, either cycled through
 * SceneObjectPool or instantiated and destroyed each time.
 */
#include <functional>
#include <vector>

#include "bench/support/allocation_report.h"
#include "framework/foundation/register_types.h"
#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/foundation/runtime/simple_event.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

struct Counter {
    int64_t sum = 0;
    void Add(int value) { sum += value; }
};

void InvokeSimpleEvent(benchmark::State& state) {
    // Sized once and never grown, because the listeners keep the addresses of its elements.
    std::vector<Counter> counters(state.range(0));
    SimpleEvent<int> event;
    for (Counter& counter : counters) event.AddListener({&counter, &Counter::Add});
    // A first call outside the report. With it, each counter ends at the number of iterations plus
    // one.
    event.Invoke(1);
    {
        const support::AllocationReport report(state);
        for (auto _ : state) event.Invoke(1);
    }
    benchmark::DoNotOptimize(counters.front().sum);
}
BENCHMARK(InvokeSimpleEvent)->Arg(1)->Arg(8);

/// The baseline: a plain list of function objects, which cannot remove a listener again.
void InvokeFunctionList(benchmark::State& state) {
    std::vector<Counter> counters(state.range(0));
    std::vector<std::function<void(int)>> listeners;
    for (Counter& counter : counters) listeners.emplace_back([&counter](int value) { counter.Add(value); });
    for (auto _ : state) {
        for (const auto& listener : listeners) listener(1);
    }
    benchmark::DoNotOptimize(counters.front().sum);
}
BENCHMARK(InvokeFunctionList)->Arg(1)->Arg(8);

// The platform, the types and the scene have to be ready before objects are created. The template
// is a root with four children, so a copy means five objects.
Ref<SceneObject> MakeTemplate() {
    support::StartDrivenPlatform();
    RegisterFoundationTypes();
    Scene::Load("bench");
    const Ref<SceneObject> prefab = SceneObject::CreateTemplate("Spark");
    for (int child = 0; child < 4; ++child) SceneObject::Create("part", prefab->transform());
    return prefab;
}

void TakeAndReturnPooledInstance(benchmark::State& state) {
    // The library may call this function several times to settle the iteration count; the static
    // keeps the template from being built again.
    static const Ref<SceneObject> prefab = MakeTemplate();
    const Ref<Transform> holder = SceneObject::Create("holder")->transform();
    const auto cycle = [&] {
        const Ref<SceneObject> instance = SceneObjectPool::Get(prefab, LifeMode::SceneLife);
        instance->transform()->SetParent(holder, Keep::Local);
        instance->SetActive(true);
        SceneObjectPool::Back(instance);
    };
    // The first cycle runs before the report, so that later ones can take back the instance it
    // returned.
    cycle();
    {
        const support::AllocationReport report(state);
        for (auto _ : state) cycle();
    }
}
BENCHMARK(TakeAndReturnPooledInstance);

/// The baseline: what the pool saves, a fresh copy each time.
void InstantiateAndDestroy(benchmark::State& state) {
    static const Ref<SceneObject> prefab = MakeTemplate();
    const Ref<Transform> holder = SceneObject::Create("holder")->transform();
    for (auto _ : state) {
        const Ref<SceneObject> instance = Instantiate(prefab, holder);
        DestroyImmediate(instance);
        // The frame that follows the destruction runs off the clock, leaving the copy and
        // DestroyImmediate as the measured work.
        state.PauseTiming();
        support::RunFrames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(InstantiateAndDestroy);

}  // namespace
}  // namespace keln
