#include <string>
#include <vector>

#include "bench/support/allocation_report.h"
#include "framework/ui/core/ui_core.h"
#include "framework/ui/register_types.h"
#include "platform/canvas/canvas_update.h"
#include "platform/scene/scene.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

/// A widget whose draw does as little as a draw can.
class Tally final : public UICore {
public:
    int64_t draws = 0;

protected:
    void Draw() override {
        if (IsInvalidate(InvalidateType::Data)) ++draws;
    }
};

std::vector<Ref<Tally>> MakeWidgets(int64_t count) {
    support::StartDrivenPlatform();
    RegisterUiTypes();
    Scene::Load("bench");
    const Ref<RectTransform> root = RectTransform::Create("Screen");
    std::vector<Ref<Tally>> widgets;
    for (int64_t index = 0; index < count; ++index) {
        widgets.push_back(
            RectTransform::Create("w" + std::to_string(index), root)->sceneObject()->AddComponent<Tally>());
    }
    CanvasUpdate::Force();  // the first draw, and the queue's buffer grown
    return widgets;
}

/// Of a screen of `range(0)` widgets, `range(1)` spread evenly over it are marked twice each, then one forced canvas
/// update, whose pass draws each once. Marking fewer widgets of the same screen compares the queue with itself, with
/// the same widgets out of the cache.
void MarkAndDraw(benchmark::State& state) {
    const std::vector<Ref<Tally>> widgets = MakeWidgets(state.range(0));
    std::vector<Ref<Tally>> marked;
    const int64_t stride = state.range(0) / state.range(1);
    for (size_t index = 0; index < widgets.size(); index += static_cast<size_t>(stride))
        marked.push_back(widgets[index]);
    {
        const support::AllocationReport report(state);
        for (auto _ : state) {
            for (const Ref<Tally>& widget : marked) {
                widget->Invalidate(InvalidateType::Data);
                widget->Invalidate(InvalidateType::Size);
            }
            CanvasUpdate::Force();
        }
    }
    state.counters["marked"] = static_cast<double>(marked.size());
    benchmark::DoNotOptimize(widgets.front()->draws);
}
BENCHMARK(MarkAndDraw)->Args({1000, 1000})->Args({10000, 1000})->Args({10000, 10000});

/// The same through the queue's own entry, which must find the behaviours that are already queued.
void MarkEachThriceThroughTheQueue(benchmark::State& state) {
    const std::vector<Ref<Tally>> widgets = MakeWidgets(state.range(0));
    {
        const support::AllocationReport report(state);
        for (auto _ : state) {
            for (int round = 0; round < 3; ++round) {
                for (const Ref<Tally>& widget : widgets) UIRebuilder::MarkDirtyForRebuild(widget.get());
            }
            CanvasUpdate::Force();
        }
    }
    benchmark::DoNotOptimize(widgets.front()->draws);
}
BENCHMARK(MarkEachThriceThroughTheQueue)->Arg(1000)->Arg(10000);

/// The baseline: each widget drawn at once, with no queue, and an empty canvas update.
void DrawEachNow(benchmark::State& state) {
    const std::vector<Ref<Tally>> widgets = MakeWidgets(state.range(0));
    for (auto _ : state) {
        for (const Ref<Tally>& widget : widgets) widget->DrawNow();
        CanvasUpdate::Force();
    }
    benchmark::DoNotOptimize(widgets.front()->draws);
}
BENCHMARK(DrawEachNow)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace keln
