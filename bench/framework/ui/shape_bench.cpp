/*
 * Times how fast shape images fill a vertex stream when called directly, without the canvas pass
 * in between. The benchmark's three arguments choose the shape, whether its centre is filled and
 * whether it is skewed; one sprite and one size serve all the images. A forced canvas update and
 * one direct fill come before the timed loop, so that first-time work stays out of the figures.
 */
#include <string>
#include <vector>

#include "bench/support/allocation_report.h"
#include "framework/ui/register_types.h"
#include "framework/ui/shapes/poly_image.h"
#include "framework/ui/shapes/shape_image.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_update.h"
#include "platform/scene/scene.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

// The using-declaration makes FillMesh callable from outside the class, which the direct fills
// below depend on.
class Shape final : public ShapeImage_Dll {
public:
    using ShapeImage_Dll::FillMesh;
};

/// 1,000 shape images of 120 by 80 in one shape (a polygon of 20 corners, skewed or not), their meshes built straight
/// into one stream. Compare `BuildSlicedMeshes` of the same run.
void BuildShapeMeshes(benchmark::State& state) {
    support::StartDrivenPlatform();
    RegisterUiTypes();
    Scene::Load("bench");
    const Ref<RectTransform> root = RectTransform::Create("Screen");
    root->sceneObject()->AddComponent<Canvas>();
    const Ref<Sprite> sprite =
        Create<Sprite>(Create<PixelTexture>(64, 64), SpriteLayout{.textureRect = {0, 0, 64, 64}});
    std::vector<Ref<Shape>> shapes;
    for (int index = 0; index < 1000; ++index) {
        const Ref<RectTransform> rect = RectTransform::Create("s" + std::to_string(index), root);
        rect->setSizeDelta({120, 80});
        const Ref<Shape> shape = rect->sceneObject()->AddComponent<Shape>();
        shape->setSprite(sprite);
        shape->setShape(static_cast<ImageShape>(state.range(0)));
        // The argument says hollow and the setter says filled, hence the comparison with zero: 1
        // gives a frame or ring.
        shape->setFillCenter(state.range(1) == 0);
        shape->setEllipse({12, 12});
        if (state.range(2) != 0) shape->setSkew({0.1f, 0.2f});
        shapes.push_back(shape);
    }
    CanvasUpdate::Force();
    VertexStream stream;
    shapes.front()->FillMesh(stream);
    {
        // The inner scope ends the report right after the loop, before the counter's name and
        // value are stored.
        const support::AllocationReport report(state);
        for (auto _ : state) {
            for (const Ref<Shape>& shape : shapes) shape->FillMesh(stream);
        }
    }
    state.counters["vertices"] = static_cast<double>(stream.vertexCount());
}
// Shape (0 rectangle, 1 polygon, 2 rounded rectangle), frame or ring when 1, skewed when 1.
BENCHMARK(BuildShapeMeshes)
    ->ArgNames({"shape", "hollow", "skew"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 1})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 1})
    ->Args({2, 0, 0})
    ->Args({2, 0, 1});

}  // namespace
}  // namespace keln
