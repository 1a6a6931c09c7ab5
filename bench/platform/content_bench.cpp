/*
 * Times opening a bundle, loading a template from it and copying that template. The template is a
 * generated tree of 100 objects, whose components refer to other parts of the tree and to a second
 * asset, so that references have to be resolved as well. Each timed iteration disposes of what it
 * made and runs a frame, so that the next one starts from the same state.
 */
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "bench/support/allocation_report.h"
#include "platform/math/color.h"
#include "platform/reflect/registration.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/instantiate.h"
#include "tests/support/bundle_of.h"
#include "tests/support/driven_frames.h"

namespace platform {
namespace {

struct Widget : Behaviour {
    std::string caption;
    Color tint;
    Ref<Transform> target;
    Ref<Object> style;
};

/// A tree of 100 objects, four children to a parent. Each has a placement and a behaviour that refers to another
/// object and to another asset.
std::string PartJson(int index) {
    // The children of part i are 4i + 1 to 4i + 4, as far as they are below 100. Part 24 gets 97,
    // 98 and 99, and from part 25 on there are none, which ends the recursion.
    std::string children;
    for (int child = 4 * index + 1; child <= 4 * index + 4 && child < 100; ++child)
        children += (children.empty() ? "" : ",") + PartJson(child);
    // Doubled braces come out as single ones. The target is index / 4: part 5 points to its
    // parent, part 1, but part 8 to part 2, a sibling of its parent, and part 0 to itself.
    return fmt::format(R"({{"name": "part{0}", "children": [{2}], "components": [
        {{"$type": "platform.Transform", "localPosition": [{0}, 2, 0]}},
        {{"$type": "Widget", "caption": "OK", "tint": "#336699", "target": "#part{1}", "style": "style.txt"}}]}})",
                       index, index / 4, children);
}

Ref<Bundle> OpenPanelBundle() {
    support::StartDrivenPlatform();
    // Both template benchmarks come through here, and more than once in a process, so the type is
    // registered only while it has no module.
    if (!TypeOf<Widget>().module()) {
        RegisterClass<Widget, Behaviour>(Module::Create("content bench"), "Widget")
            .Field("caption", &Widget::caption)
            .Field("tint", &Widget::tint)
            .Field("target", &Widget::target)
            .Field("style", &Widget::style);
    }
    Scene::Load("bench");
    return support::BundleOf({{"panel.prefab", PartJson(0)}, {"style.txt", ""}});
}

/// Budget: 200 microseconds. The time includes destroying the copy.
void InstantiateTemplateFromBundle(benchmark::State& state) {
    const Ref<Bundle> bundle = OpenPanelBundle();
    // Loaded once ahead of the loop, so that parsing and building the template are not timed.
    bundle->Load<SceneObject>("panel.prefab");
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        Destroy(Instantiate(bundle->Load<SceneObject>("panel.prefab")));
        // Runs the frame in which the destroyed copy is really removed, so copies do not pile up.
        Engine::RunFrame();
    }
    bundle->Unload();
}
BENCHMARK(InstantiateTemplateFromBundle)->Unit(benchmark::kMicrosecond);

/// What the same template costs the first time: parsing, building and resolving.
void LoadTemplateFromBundle(benchmark::State& state) {
    const Ref<Bundle> bundle = OpenPanelBundle();
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        // Destroys the template itself and not a copy, so the next load has to build it again.
        Destroy(bundle->Load<SceneObject>("panel.prefab"));
        Engine::RunFrame();
    }
    bundle->Unload();
}
BENCHMARK(LoadTemplateFromBundle)->Unit(benchmark::kMicrosecond);

/// Copying and checking 8 MiB in 128 entries.
void OpenBundleFromMemory(benchmark::State& state) {
    support::BundleEntries entries;
    // 128 entries of 64 KiB make the 8 MiB; resize fills them with zeros.
    for (int index = 0; index < 128; ++index) entries[fmt::format("{}.bytes", index)].resize(64 * 1024);
    const std::string bytes = support::BundleBytes(entries);
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        Bundle::OpenMemory(AsBytes(bytes))->Unload();
        Engine::RunFrame();
    }
}
BENCHMARK(OpenBundleFromMemory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace platform
