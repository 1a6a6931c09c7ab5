/*
 * Drives labels on a canvas of scale factor 1.5 and checks how finely their glyphs are rasterised,
 * where those glyphs land and when they are made again. Label hangs a label of either text class
 * from the shared root, a driven frame builds its mesh, and FirstGlyphOf reads the first quad
 * back. Frames run only when a test asks for them, so a mesh or a raster scale is read after
 * RunFrames.
 */
#include "shell/art/crisp_text.h"

#include <gtest/gtest.h>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_update.h"
#include "platform/scene/scene.h"
#include "shell/register_types.h"
#include "tests/support/driven_frames.h"

namespace {

using namespace platform;
using shell::CrispText;

class CrispTextTest : public testing::Test {
protected:
    void SetUp() override {
        support::StartDrivenPlatform();
        keln::RegisterShellTypes();
        Scene::Load("crisp");
        root = RectTransform::Create("Canvas");
        canvas = root->sceneObject()->AddComponent<Canvas>();
        // The canvas itself enlarges by 1.5, yet a label of scale 1 is expected to report 1: the
        // extra scale is measured against the canvas, not against the screen.
        canvas->setScaleFactor(1.5f);
    }

    template <class T>
    Ref<T> Label(float scale) {
        const Ref<RectTransform> rect = RectTransform::Create("label", root);
        rect->setSizeDelta({200, 40});
        rect->setLocalScale({scale, scale, 1});
        const Ref<T> label = rect->sceneObject()->AddComponent<T>();
        label->setFont(Font::BuiltIn());
        label->setFontSize(18);
        label->setText("Hỗ trợ khách hàng");
        return label;
    }

    /// The first glyph's quad in the label's units, and its width in texels.
    struct FirstGlyph {
        Rect area;
        float texels;
    };
    template <class T>
    static FirstGlyph FirstGlyphOf(const T& label) {
        const VertexStream& mesh = label.canvasRenderer()->mesh();
        // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a
        // value, so the return below keeps vertices 0 and 2 from being read out of a mesh too
        // short to hold them.
        EXPECT_GE(mesh.vertexCount(), 4);
        if (mesh.vertexCount() < 4) return {};
        // Vertices 0 and 2 are opposite corners of the quad, so the two give both its area and its
        // span of texture coordinates.
        const UiVertex low = mesh.GetVertex(0), high = mesh.GetVertex(2);
        const Rect area = Rect::FromMinMax(low.position.xy(), high.position.xy());
        return {area, (high.uv0.x - low.uv0.x) * static_cast<float>(label.mainTexture()->width())};
    }

    Ref<RectTransform> root;
    Ref<Canvas> canvas;
};

TEST_F(CrispTextTest, TheRasterScaleFollowsHowMuchLargerThanItsCanvasItIsDrawn) {
    struct Case {
        float scale;
        float raster;
    };
    // From 1 to 4 the raster scale equals the label's own; 6 is held at 4 and 0.5 is raised to 1.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{3.5f, 3.5f}, Case{6, 4}, Case{0.5f, 1}}) {
        SCOPED_TRACE(c.scale);
        const Ref<CrispText> label = Label<CrispText>(c.scale);
        support::RunFrames(1);
        EXPECT_FLOAT_EQ(label->ExtraScale(), c.raster);
        EXPECT_FLOAT_EQ(label->rasterScale(), c.raster);
        DestroyImmediate(label->sceneObject());
    }
}

TEST_F(CrispTextTest, FinerGlyphsTakeTheSamePlaceAsThoseOfAPlainLabel) {
    const Ref<Text> plain = Label<Text>(2);
    const Ref<CrispText> crisp = Label<CrispText>(2);
    support::RunFrames(1);
    const FirstGlyph coarse = FirstGlyphOf(*plain), fine = FirstGlyphOf(*crisp);
    EXPECT_EQ(crisp->canvasRenderer()->mesh().vertexCount(), plain->canvasRenderer()->mesh().vertexCount());
    // Glyph bitmaps are whole pixels: the plain label's may be one of its pixels larger.
    const float pixel = 1 / canvas->scaleFactor() + 1e-3f;
    // At scale factor 1.5 a pixel is 1 / 1.5, about 0.667 units, so position and size may each
    // differ by about 0.668.
    EXPECT_NEAR(fine.area.x, coarse.area.x, pixel);
    EXPECT_NEAR(fine.area.y, coarse.area.y, pixel);
    EXPECT_NEAR(fine.area.width, coarse.area.width, pixel);
    EXPECT_NEAR(fine.area.height, coarse.area.height, pixel);
    // Drawn from a bitmap about twice as wide.
    EXPECT_NEAR(fine.texels / coarse.texels, 2, 0.3f);
}

TEST_F(CrispTextTest, ItRebuildsOnlyWhenItsScaleMovesMoreThanATrifle) {
    const Ref<CrispText> label = Label<CrispText>(2);
    support::RunFrames(1);
    label->transform()->setLocalScale({2.01f, 2.01f, 1});
    support::RunFrames(1);
    // The step from 2 to 2.01 keeps the glyphs made for 2; the later step to 2.5 is large enough
    // to replace them.
    EXPECT_FLOAT_EQ(label->rasterScale(), 2);
    label->transform()->setLocalScale({2.5f, 2.5f, 1});
    support::RunFrames(1);
    EXPECT_FLOAT_EQ(label->rasterScale(), 2.5f);
}

TEST_F(CrispTextTest, ACanvasScaledToNothingOrNoCanvasOrNoFontLeavesItAtOne) {
    // A nested canvas under a parent squashed to nothing: no division by zero.
    const Ref<RectTransform> squashed = RectTransform::Create("squashed", root);
    squashed->setLocalScale({1, 0, 1});
    const Ref<RectTransform> inner = RectTransform::Create("inner", squashed);
    inner->sceneObject()->AddComponent<Canvas>();
    const Ref<CrispText> label = inner->sceneObject()->AddComponent<CrispText>();
    label->setFont(Font::BuiltIn());
    label->setText("x");
    support::RunFrames(1);
    EXPECT_EQ(label->ExtraScale(), 1);
    EXPECT_EQ(label->rasterScale(), 1);

    const Ref<CrispText> loose = RectTransform::Create("loose")->sceneObject()->AddComponent<CrispText>();
    loose->transform()->setLocalScale({3, 3, 1});
    // Asked without running a frame: with no canvas above it, the label's scale of 3 has nothing
    // to be compared with.
    EXPECT_EQ(loose->ExtraScale(), 1);

    const Ref<CrispText> fontless = Label<CrispText>(2);
    fontless->setFont(nullptr);
    support::RunFrames(1);
    EXPECT_EQ(fontless->canvasRenderer()->mesh().vertexCount(), 0);
}

}  // namespace
