/*
 * Times canvas frames and forced mesh rebuilds on a gallery of images. The gallery builds the
 * canvas, and its measuring methods all pass through one routine that warms up, times a step and
 * then runs it once more to count the rebuilt meshes. The benchmarks differ in the number and type
 * of images and in what they change before each frame.
 */
#include "bench/support/allocation_report.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_update.h"
#include "platform/controls/image.h"
#include "platform/graphics/drawing.h"
#include "platform/register_types.h"
#include "platform/scene/engine.h"

namespace platform {
namespace {

/// A canvas of images that show four sprites of one atlas, each 30 pixels square with borders of 10.
class Gallery {
public:
    Gallery(int count, ImageType type, Vector2 size = {40, 40}) {
        RegisterTypes();
        const Ref<PixelTexture> atlas = Create<PixelTexture>(128, 32);
        std::vector<Ref<Sprite>> sprites;
        // Steps of 32 with sprites 30 wide leave two pixels between neighbours in the atlas.
        for (const float x : {0.0f, 32.0f, 64.0f, 96.0f}) {
            sprites.push_back(Create<Sprite>(
                atlas, SpriteLayout{.textureRect = {x, 0, 30, 30}, .border = {10, 10, 10, 10}, .packed = true}));
        }
        for (int index = 0; index < count; ++index) {
            const Ref<RectTransform> rect = RectTransform::Create("image", canvas_->transform());
            rect->setSizeDelta(size);
            // Rows of 40, worked out in whole numbers. Image 0 lies at (-600, -360) and image 999,
            // in column 39 of row 24, at (570, 360). At the default size of 40 neighbours overlap
            // by 10.
            rect->setAnchoredPosition(Vector2(index % 40 - 20, index / 40 - 12) * 30);
            images.push_back(rect->sceneObject()->AddComponent<Image>());
            images.back()->setSprite(sprites[index % 4]);
            images.back()->setType(type);
        }
    }
    // The images are children of the canvas and go with it, so the next benchmark's frames do not
    // draw them.
    ~Gallery() { DestroyImmediate(canvas_->sceneObject()); }

    /// Times `step` once everything is warm, and counts the meshes that one more of it rebuilds.
    template <class Step>
    void Measure(benchmark::State& state, Step step) {
        for (int round = 0; round < 3; ++round) step();
        {
            const support::AllocationReport report(state);
            for (auto _ : state) step();
        }
        // Taken just before the extra step as a mark: a mesh with a later revision was rebuilt in
        // that step.
        const uint64_t before = Geometry::NewRevision();
        step();
        state.counters["rebuilt"] = static_cast<double>(std::ranges::count_if(
            images, [&](Ref<Image> image) { return image->canvasRenderer()->meshRevision() > before; }));
    }

    template <class Change>
    void MeasureFrames(benchmark::State& state, Change change) {
        Measure(state, [&] {
            change();
            Engine::RunFrame();
        });
        // Read after the extra step, so it describes the same frame as the rebuilt count.
        state.counters["drawCalls"] = Drawing::lastFrame().drawCalls;
    }

    void MeasureRebuilds(benchmark::State& state) {
        Measure(state, [&] {
            // Each image has to be marked again, since the forced update rebuilds only what is
            // dirty.
            for (const Ref<Image> image : images) image->SetVerticesDirty();
            CanvasUpdate::Force();
        });
    }

    std::vector<Ref<Image>> images;

private:
    Ref<Canvas> canvas_ = SceneObject::Create("canvas")->AddComponent<Canvas>();
};

void CanvasFrameOf1000Unchanged(benchmark::State& state) {
    // The temporary gallery lives to the end of the full expression, so it is destroyed only after
    // the measurement.
    Gallery(1000, ImageType::Sliced).MeasureFrames(state, [] {});
}
BENCHMARK(CanvasFrameOf1000Unchanged)->Unit(benchmark::kMicrosecond);

void CanvasFrameOf1000WithOneRecoloured(benchmark::State& state) {
    Gallery gallery(1000, ImageType::Sliced);
    Image& image = *gallery.images[500];
    // An alpha of 1 becomes 0.5 and then 1 again, so the colour differs in every frame.
    gallery.MeasureFrames(state, [&] { image.setColor(image.color().WithAlpha(1.5f - image.color().a)); });
}
BENCHMARK(CanvasFrameOf1000WithOneRecoloured)->Unit(benchmark::kMicrosecond);

void CanvasFrameOf1000WithOneSwitchedOnOrOff(benchmark::State& state) {
    Gallery gallery(1000, ImageType::Sliced);
    SceneObject& object = *gallery.images[500]->sceneObject();
    // Frames that hide the image alternate with frames that show it, so the time is a mean of
    // both.
    gallery.MeasureFrames(state, [&] { object.SetActive(!object.activeSelf()); });
}
BENCHMARK(CanvasFrameOf1000WithOneSwitchedOnOrOff)->Unit(benchmark::kMicrosecond);

void CanvasRebuild1000Sliced(benchmark::State& state) { Gallery(1000, ImageType::Sliced).MeasureRebuilds(state); }
BENCHMARK(CanvasRebuild1000Sliced)->Unit(benchmark::kMicrosecond);

void CanvasRebuild16000Tiles(benchmark::State& state) {
    // Borders of 10 leave a middle tile of 10 by 10. The middle holds 158 by 98 tiles, which with
    // the edges and corners makes 160 by 100, or 16,000.
    Gallery(1, ImageType::Tiled, {1600, 1000}).MeasureRebuilds(state);
}
BENCHMARK(CanvasRebuild16000Tiles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
