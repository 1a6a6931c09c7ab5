/*
 * Follows a graphic from a change, through the rebuild of its mesh and material, to the pixels.
 * Setters only mark a graphic; the work is done once in the next frame or in CanvasUpdate::Force,
 * and the swatches count it in fills. The afterFill callback lets a test act in the middle of a
 * rebuild, while Decorator and Row take part in it as modifier and layout. ColorAt draws before it
 * reads, so it also serves to bring pending changes to the screen.
 */
#include "platform/canvas/graphic.h"

#include "platform/canvas/canvas_update.h"
#include "platform/canvas/layout.h"
#include "platform/controls/layout_element.h"
#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/mesh.h"
#include "tests/platform/canvas/canvas_fixture.h"
#include "tests/platform/scene/hook_listener.h"

namespace platform::canvas_test {
namespace {

using support::RunFrames;
using testing::HasSubstr;

class GraphicTest : public CanvasFixture {};

TEST_F(GraphicTest, ManyChangesMakeOneRebuildAndAMoveMakesNone) {
    const Ref<Swatch> changed = Add(canvas), moved = Add(canvas);
    RunFrames(1);
    changed->setColor(kRed);
    changed->rectTransform()->setSizeDelta({150, 150});
    moved->rectTransform()->setAnchoredPosition({400, 400});
    // Setting the colour it already has must not count as a change.
    moved->setColor(moved->color());

    EXPECT_EQ(ColorAt(120, 120), kRed);
    EXPECT_EQ(ColorAt(400, 400), Color::kWhite);
    // Each was filled once in the first frame. The new colour and size share one further fill, and
    // the move needs none.
    EXPECT_EQ(std::pair(changed->fills, moved->fills), std::pair(2, 1));

    changed->setEnabled(false);
    // A change made while disabled is not lost: it shows as soon as the graphic is enabled again.
    changed->setColor(kBlue);
    EXPECT_EQ(ColorAt(120, 120), Color::kClear);
    changed->setEnabled(true);
    EXPECT_EQ(ColorAt(120, 120), kBlue);
}

TEST_F(GraphicTest, FaultyMeshIsLoggedAndDroppedAndTheOthersDraw) {
    // Each fault runs after the swatch has filled its own quad, whose vertices are 0 to 3. Index 4
    // is thus the first one out of range, and -1 must be reported as it is, not as a huge unsigned
    // number.
    const std::pair<std::function<void(VertexStream&)>, const char*> faults[] = {
        {[](VertexStream&) { throw Error("broken"); }, "broken"},
        {[](VertexStream& stream) { stream.AddTriangle(0, 1, 4); }, "no vertex 4"},
        {[](VertexStream& stream) { stream.AddTriangle(0, -1, 2); }, "no vertex -1"},
        {[](VertexStream& stream) {
             while (stream.vertexCount() <= VertexStream::kMaxVertices) stream.AddVertex({});
         },
         "more than 65000"}};
    for (const auto& [fault, message] : faults) {
        const Ref<Swatch> faulty = Add(canvas, {0, 0, 50, 50}, kRed), sound = Add(canvas, {50, 0, 50, 50}, kGreen);
        faulty->afterFill = fault;
        EXPECT_EQ(ColorAt(60, 10), kGreen);
        EXPECT_EQ(ColorAt(10, 10), Color::kClear);
        // Messages pile up over the rounds, so only the latest belongs to this fault.
        EXPECT_THAT(log.messages(LogType::Exception).back(), HasSubstr(message));
        // Left in place, this swatch would turn (60, 10) green in the next round whether or not
        // the new one is drawn.
        DestroyImmediate(sound->sceneObject());
    }
}

TEST_F(GraphicTest, MarksMadeDuringARebuildAreNeitherLostNorEndless) {
    const Ref<Swatch> restless = Add(canvas), earlier = Add(canvas), later = Add(canvas), doomed = Add(canvas);
    // A graphic that marks itself during its own fill waits for the next frame, hence three fills
    // in three frames and no endless loop.
    restless->afterFill = [&](VertexStream&) { restless->SetVerticesDirty(); };
    // Runs in the middle of the pass and disturbs it in three ways: it marks a graphic that stands
    // before it, destroys one that stands after it, and asks for a rebuild within the rebuild.
    later->afterFill = [&](VertexStream&) {
        earlier->setColor(kRed);
        DestroyImmediate(doomed->sceneObject());
        CanvasUpdate::Force();
    };
    RunFrames(1);
    // One frame is enough: the mark that another graphic set on it is served in the same frame.
    EXPECT_EQ(earlier->canvasRenderer()->mesh().GetVertex(0).color, Color32(kRed));
    RunFrames(2);
    EXPECT_EQ(restless->fills, 3);

    // Two graphics that keep marking each other must still let the frame end, and without a
    // complaint in the log.
    later->afterFill = [&](VertexStream&) { earlier->SetVerticesDirty(); };
    earlier->afterFill = [&](VertexStream&) { later->SetVerticesDirty(); };
    later->SetVerticesDirty();
    RunFrames(1);
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

// Replaces the material outright and writes the same value to uv1 and uv2, so that a difference
// between them at the pixel can only come from the canvas's choice of channels.
class Decorator : public UiBehaviour, public IMeshModifier, public IMaterialModifier {
public:
    Ref<Material> replacement = Create<Material>(BuiltInShaders::UiMaterial());

    void ModifyMesh(VertexStream& stream) override {
        for (int index = 0; index < stream.vertexCount(); ++index) {
            UiVertex vertex = stream.GetVertex(index);
            vertex.uv1 = vertex.uv2 = {1, 2, 3, 4};
            stream.SetVertex(index, vertex);
        }
    }
    Ref<Material> ModifyMaterial(Ref<Material>) override { return replacement; }
};

TEST_F(GraphicTest, ModifiersCountWhileEnabledAndTheCanvasChoosesTheChannels) {
    const Ref<Swatch> swatch = Add(canvas);
    const Ref<Decorator> decorator = Attach<Decorator>(swatch);
    // Called for the frame it draws and the vertex data it leaves in probe; the colour itself is
    // not needed.
    ColorAt(10, 50);
    EXPECT_EQ(swatch->canvasRenderer()->material, decorator->replacement);
    EXPECT_EQ(probe.extra, VertexExtra());

    canvas->additionalShaderChannels = ShaderChannels::Uv1;
    ColorAt(10, 50);
    EXPECT_EQ(std::pair(probe.extra.uv1, probe.extra.uv2), std::pair(Vector4(1, 2, 3, 4), Vector4()));

    decorator->setEnabled(false);
    // Has mesh and material made anew, now without the disabled modifier. The canvas still passes
    // uv1 on, but nothing fills it.
    swatch->SetAllDirty();
    ColorAt(10, 50);
    EXPECT_EQ(swatch->canvasRenderer()->material, BuiltInShaders::UiMaterial());
    EXPECT_EQ(probe.extra, VertexExtra());
}

TEST_F(GraphicTest, RendererTakesAMeshAndTintsIt) {
    const Ref<CanvasRenderer> renderer = Add<CanvasRenderer>(canvas);
    const Ref<Mesh> mesh = Create<Mesh>();
    mesh->SetVertices(std::array{Vector3(0, 0, 0), Vector3(0, 50, 0), Vector3(50, 0, 0)});
    mesh->SetTriangles(std::array{0, 1, 2});
    renderer->SetMesh(*mesh);
    renderer->material = BuiltInShaders::UiMaterial();
    // The renderer must not depend on the mesh after SetMesh: it still draws once the mesh is
    // gone.
    DestroyImmediate(mesh);

    // The two colours multiply by channel: (1, 1, 0) * (0, 1, 1) = (0, 1, 0), which is green.
    renderer->color = {1, 1, 0};
    renderer->stateTint = {0, 1, 1};
    EXPECT_EQ(ColorAt(60, 60), kGreen);
    EXPECT_EQ(ColorAt(90, 90), Color::kClear);
}

TEST_F(GraphicTest, PixelPerfectCanvasKeepsEdgesOnPixelsThroughMoves) {
    canvas->setScaleFactor(2);
    canvas->setPixelPerfect(true);
    const Ref<Swatch> swatch = Add(canvas, {10.2f, 0, 20.2f, 10});
    // Goes through the mesh and the transform together, since only both give the place where the
    // edge is drawn.
    const auto edge = [&](int vertex) {
        RunFrames(1);
        return swatch->transform()->TransformPoint(swatch->canvasRenderer()->mesh().GetVertex(vertex).position).x;
    };
    // At scale 2 the left edge lies at 20.4 pixels and rounds to 20; the right one lies at 60.8
    // and rounds to 61.
    EXPECT_NEAR(edge(0), 20, 1e-3);
    EXPECT_NEAR(edge(2), 61, 1e-3);
    EXPECT_EQ(swatch->fills, 1);
    // The edge moves to 20.8 pixels and must round up to 21. With the old correction of -0.4 it
    // would land on 20.4.
    swatch->rectTransform()->PlaceFromEdge(RectEdge::Left, 10.4f, 20.2f);
    EXPECT_NEAR(edge(0), 21, 1e-3);
}

/// Lines its children up at their preferred widths, and asks for the sum.
class Row : public UiBehaviour, public ILayoutElement, public ILayoutController {
public:
    float preferredWidth() const override { return width_; }
    float preferredHeight() const override { return -1; }

    // Reads the children's widths through the layout, so a row inside this one must have been
    // calculated first. The sum starts from zero because it is taken again on each rebuild.
    void CalculateLayoutInputHorizontal() override {
        EXPECT_TRUE(Layout::isRebuilding());
        width_ = 0;
        for (const Ref<Transform> child : transform()->children()) width_ += WidthOf(child);
    }
    // Places each child where the one before it ended. Heights are left alone.
    void ApplyLayout(Axis axis) override {
        if (axis == Axis::Vertical) return;
        float x = 0;
        for (const Ref<Transform> child : transform()->children()) {
            child.As<RectTransform>()->PlaceFromEdge(RectEdge::Left, x, WidthOf(child));
            x += WidthOf(child);
        }
    }

private:
    static float WidthOf(Ref<Transform> child) {
        return Layout::PreferredSize(child.As<RectTransform>(), Axis::Horizontal);
    }

    float width_ = 0;
};

TEST_F(GraphicTest, ChangeInTheBeforeCanvasHookIsLaidOutAndDrawnInThatFrame) {
    const Ref<Row> outer = Add<Row>(canvas), inner = Add<Row>(outer);
    const Ref<Swatch> first = Add(inner, {0, 0, 1, 100}, kRed), second = Add(outer, {0, 0, 1, 100}, kGreen);
    const Ref<LayoutElement> element = Attach<LayoutElement>(first);
    element->setMinWidth(30);
    Attach<LayoutElement>(second)->setPreferredWidth(20);
    // The minimum of 30 also raises the preferred width, so first spans 0 to 30 and second 30 to
    // 50.
    EXPECT_EQ(ColorAt(45, 5), kGreen);

    float width = 200;
    const scene_test::HookListener widen(Engine::FrameHook::BeforeCanvas, [&] { element->setPreferredWidth(width); });
    EXPECT_EQ(ColorAt(215, 5), kGreen);
    EXPECT_EQ(ColorAt(195, 5), kRed);
    // Second only moved and keeps its mesh. The hook sets the same width again in the second
    // frame, which must not cost first another fill.
    EXPECT_EQ(std::pair(first->fills, second->fills), std::pair(2, 1));

    width = 60;
    // The counter is shared so that copies of the callback count together. The bound of 100 ends a
    // runaway recursion, so that it fails the check below instead of exhausting the stack.
    const scene_test::HookListener force(Engine::FrameHook::BeforeCanvas, [nested = std::make_shared<int>()] {
        if (++*nested < 100) CanvasUpdate::Force();
        EXPECT_LT(*nested, 3);
    });
    CanvasUpdate::Force();
    // The vertex is measured from the pivot in the middle: half of the new width of 60.
    EXPECT_EQ(first->canvasRenderer()->mesh().GetVertex(2).position.x, 30);
}

}  // namespace
}  // namespace platform::canvas_test
