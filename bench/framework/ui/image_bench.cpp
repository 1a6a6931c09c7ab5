#include <string>
#include <vector>

#include "bench/support/allocation_report.h"
#include "framework/ui/images/image_base.h"
#include "framework/ui/register_types.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_update.h"
#include "platform/controls/image.h"
#include "platform/scene/scene.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

class Gauge final : public ImageBase {
public:
    using ImageBase::FillMesh;
};

/// 64 by 64, with borders of 8 all round.
Ref<Sprite> FramedSprite() {
    return Create<Sprite>(Create<PixelTexture>(64, 64),
                          SpriteLayout{.textureRect = {0, 0, 64, 64}, .border = {8, 8, 8, 8}, .packed = true});
}

Ref<RectTransform> MakeScreen() {
    support::StartDrivenPlatform();
    RegisterUiTypes();
    Scene::Load("bench");
    const Ref<RectTransform> root = RectTransform::Create("Screen");
    root->sceneObject()->AddComponent<Canvas>();
    return root;
}

template <class T>
std::vector<Ref<T>> MakeSliced(int64_t count) {
    const Ref<RectTransform> root = MakeScreen();
    const Ref<Sprite> sprite = FramedSprite();
    std::vector<Ref<T>> images;
    for (int64_t index = 0; index < count; ++index) {
        const Ref<RectTransform> rect = RectTransform::Create("i" + std::to_string(index), root);
        rect->setSizeDelta({120, 40});
        const Ref<T> image = rect->sceneObject()->AddComponent<T>();
        image->setSprite(sprite);
        image->setType(ImageType::Sliced);
        images.push_back(image);
    }
    CanvasUpdate::Force();  // the first meshes, and every stream grown
    return images;
}

/// 1,000 sliced images recoloured, then one forced canvas update that rebuilds their meshes.
template <class T>
void RebuildSliced(benchmark::State& state) {
    const std::vector<Ref<T>> images = MakeSliced<T>(state.range(0));
    bool odd = false;
    {
        const support::AllocationReport report(state);
        for (auto _ : state) {
            odd = !odd;
            for (const Ref<T>& image : images) image->setColor(odd ? Color::kWhite : Color(1, 1, 1, 0.5f));
            CanvasUpdate::Force();
        }
    }
    state.counters["vertices"] = static_cast<double>(images.front()->canvasRenderer()->mesh().vertexCount());
}
void RebuildSlicedImages(benchmark::State& state) { RebuildSliced<Gauge>(state); }
/// The baseline: the platform's own image over the same mesh builder.
void RebuildSlicedPlatformImages(benchmark::State& state) { RebuildSliced<Image>(state); }
BENCHMARK(RebuildSlicedImages)->Arg(1000);
BENCHMARK(RebuildSlicedPlatformImages)->Arg(1000);

/// The meshes of the same 1,000 alone, built straight into one stream: the part of a rebuild that is the image's.
void BuildSlicedMeshes(benchmark::State& state) {
    const std::vector<Ref<Gauge>> images = MakeSliced<Gauge>(state.range(0));
    VertexStream stream;
    images.front()->FillMesh(stream);
    {
        const support::AllocationReport report(state);
        for (auto _ : state) {
            for (const Ref<Gauge>& image : images) {
                stream.Clear();
                image->FillMesh(stream);
            }
        }
    }
    benchmark::DoNotOptimize(stream.vertexCount());
}
BENCHMARK(BuildSlicedMeshes)->Arg(1000);

/// One tiled image of 125 by 125 tiles, and its borders: 16,129 quads, built straight into a stream.
void BuildTiledMesh(benchmark::State& state) {
    const Ref<RectTransform> root = MakeScreen();
    const Ref<RectTransform> rect = RectTransform::Create("tiled", root);
    rect->setSizeDelta({125 * 48 + 16, 125 * 48 + 16});
    const Ref<Gauge> image = rect->sceneObject()->AddComponent<Gauge>();
    image->setSprite(FramedSprite());
    image->setType(ImageType::Tiled);
    VertexStream stream;
    image->FillMesh(stream);
    {
        const support::AllocationReport report(state);
        for (auto _ : state) {
            stream.Clear();
            image->FillMesh(stream);
        }
    }
    state.counters["quads"] = static_cast<double>(stream.vertexCount() / 4);
}
BENCHMARK(BuildTiledMesh);

/// The baseline: as many quads added by hand, with nothing worked out for them.
void AddQuadsByHand(benchmark::State& state) {
    VertexStream stream;
    const auto fill = [&] {
        stream.Clear();
        for (int row = 0; row < 127; ++row) {
            for (int column = 0; column < 127; ++column) {
                const Vector2 at(static_cast<float>(column) * 48, static_cast<float>(row) * 48);
                stream.AddQuad(at, at + Vector2(48, 48), Color32(255, 255, 255), Vector2::kZero, Vector2::kOne);
            }
        }
    };
    fill();
    {
        const support::AllocationReport report(state);
        for (auto _ : state) fill();
    }
    state.counters["quads"] = static_cast<double>(stream.vertexCount() / 4);
}
BENCHMARK(AddQuadsByHand);

}  // namespace
}  // namespace keln
