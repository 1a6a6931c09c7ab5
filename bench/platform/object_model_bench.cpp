/*
 * Measures the basic costs of the object model: updating behaviours in a frame, reading through a
 * reference, stepping a coroutine, calling a method by reflection and copying a tree of objects.
 * The benchmarks that need a scene load a new one first, and those that report allocations start
 * the report after their setup, so that building the objects is not counted.
 */
#include <benchmark/benchmark.h>

#include "bench/support/allocation_report.h"
#include "platform/reflect/registration.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene.h"
#include "tests/support/driven_frames.h"

namespace platform {
namespace {

struct Counter : Behaviour {
    void OnUpdate() override { ++count; }
    int32_t Add(int32_t amount) { return count += amount; }

    int32_t count = 0;
    Ref<Transform> target;
};

struct Idler : Behaviour {};

// The benchmarks leave their objects behind and rely on the next load to replace the scene.
// Registration is guarded because this runs many times in one process.
void PrepareEmptyScene() {
    support::StartDrivenPlatform();
    if (!TypeOf<Counter>().module()) {
        RegisterClass<Counter, Behaviour>(Module::Create("bench"), "Counter")
            .Field("count", &Counter::count)
            .Field("target", &Counter::target)
            .Method("Add", &Counter::Add);
    }
    Scene::Load("bench");
    Engine::RunFrame();
}

/// Budgets: 10,000 counters in 100 microseconds; any number of idlers for the price of none; no allocation.
template <class T>
void FrameOf(benchmark::State& state) {
    PrepareEmptyScene();
    for (int64_t made = 0; made < state.range(0); ++made) SceneObject::Create("object")->AddComponent<T>();
    // Work that is done once for new objects falls into these two frames, outside the report.
    support::RunFrames(2, 0.02);
    const support::AllocationReport allocations(state);
    for (auto _ : state) support::RunFrames(1);
}
BENCHMARK(FrameOf<Idler>)->Arg(0)->Arg(10'000);
BENCHMARK(FrameOf<Counter>)->Arg(10'000)->Unit(benchmark::kMicrosecond);

/// Budget: 2 ns through a Ref. The pointer is the baseline.
template <class Pointer>
void ReadThrough(benchmark::State& state) {
    PrepareEmptyScene();
    Pointer counter = SceneObject::Create("object")->AddComponent<Counter>().get();
    for (auto _ : state) {
        // Makes the compiler assume that the pointer may have changed, so the access is done anew
        // in each iteration instead of being moved out of the loop.
        benchmark::DoNotOptimize(counter);
        benchmark::DoNotOptimize(counter->count + 1);
    }
}
BENCHMARK(ReadThrough<Counter*>);
BENCHMARK(ReadThrough<Ref<Counter>>);

// The increment runs on resuming, so count is 0 at the first yield and 2 at the third. The
// coroutine keeps the pointer, so the number must outlive it.
Routine CountForEver(int64_t* count) {
    for (;; ++*count) co_yield Wait::Frame();
}

/// Budget: 20 ns.
void StepRoutine(benchmark::State& state) {
    int64_t count = 0;
    Routine routine = CountForEver(&count);
    const support::AllocationReport allocations(state);
    for (auto _ : state) routine.Step();
}
BENCHMARK(StepRoutine);

void CallRegisteredMethod(benchmark::State& state) {
    PrepareEmptyScene();
    const Value self = SceneObject::Create("object")->AddComponent<Counter>();
    // Found once, so the loop times the invocation without the search by name. The argument 0
    // leaves count as it is.
    const std::vector<const Method*> overloads = TypeOf<Counter>().FindMethods("Add");
    const support::AllocationReport allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(Invoke(overloads, self, {{0}}));
}
BENCHMARK(CallRegisteredMethod);

/// Each object has a behaviour that refers to its parent. The time includes destroying the copy.
void InstantiateHundredObjects(benchmark::State& state) {
    PrepareEmptyScene();
    std::vector<Ref<SceneObject>> objects = {SceneObject::CreateTemplate("root")};
    // The parent's index is a quarter of the new object's: parts 1 to 3 hang on the root, 4 to 7
    // on part 1, and part 99 on part 24. The tree is thus four levels deep below its root.
    while (objects.size() < 100)
        objects.push_back(SceneObject::Create("part", objects[objects.size() / 4]->transform()));
    for (const Ref<SceneObject> object : objects)
        object->AddComponent<Counter>()->target = object->transform()->parent();

    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        Destroy(Instantiate(objects[0]));
        // The frame gives the requested destruction its turn, so that copies do not pile up. Its
        // own cost is part of the result.
        Engine::RunFrame();
    }
}
BENCHMARK(InstantiateHundredObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
