/*
 * Checks how canvases scale, sort, nest and pass opacity and raycast settings down, mostly by
 * drawing and reading back pixels. The tests build a small tree under the fixture's canvas with
 * Add and Attach, change a property and compare ColorAt with the colour that should now lie on
 * top. Where a picture would not tell enough, they read Canvas::DrawOrder, which lists the canvas
 * drawn first at the front, or the fill counts of the swatches. Steps within a test build on the
 * state left by earlier ones, so their order matters.
 */
#include "platform/canvas/canvas.h"

#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_scaler.h"
#include "platform/graphics/drawing.h"
#include "tests/platform/canvas/canvas_fixture.h"
#include "tests/support/allocation_counter.h"

namespace platform::canvas_test {
namespace {

using support::RunFrames;
using testing::ElementsAre;

class CanvasTest : public CanvasFixture {
protected:
    // In canvas units, not pixels: 4096 pixels at a scale of 4 give a width of 1024.
    Vector2 CanvasSize() const { return canvas->transform().As<RectTransform>()->rect().size(); }
};

TEST_F(CanvasTest, ScalerFollowsTheScreen) {
    const Ref<CanvasScaler> scaler = Attach<CanvasScaler>(canvas);
    scaler->setScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({1024, 768});
    Screen::SetSize(4096, 768);
    // At 0 the width alone decides, 4096 / 1024 = 4, and at 1 the height alone, 768 / 768 = 1.
    // Halfway gives 2, the geometric mean, where a plain average would give 2.5.
    for (const auto& [match, scale] : {std::pair(0.0f, 4.0f), {0.5f, 2}, {1, 1}}) {
        scaler->setMatchWidthOrHeight(match);
        EXPECT_EQ(canvas->scaleFactor(), scale);
        EXPECT_EQ(CanvasSize(), Vector2(4096, 768) / scale);
    }

    Add(canvas, {100, 100, 100, 100}, kRed);
    // Both ratios are now 0.5, so the match no longer matters and the swatch's left edge falls at
    // pixel 50, between the two samples.
    Screen::SetSize(512, 384);
    EXPECT_EQ(ColorAt(51, 98), kRed);
    EXPECT_EQ(ColorAt(48, 98), Color::kClear);
    EXPECT_EQ(CanvasSize(), Vector2(1024, 768));

    // A refused value must leave the earlier settings in force, which the pixel read afterwards
    // shows.
    EXPECT_THROW(scaler->setReferenceResolution({0, 768}), OutOfRangeError);
    EXPECT_THROW(canvas->setScaleFactor(NAN), OutOfRangeError);
    EXPECT_EQ(ColorAt(51, 98), kRed);
}

TEST_F(CanvasTest, DrawsInHierarchyOrderUnlessSortingIsOverridden) {
    const Ref<Swatch> red = Add(canvas, {0, 0, 100, 100}, kRed);
    const Ref<Swatch> green = Add(red, {0, 0, 50, 50}, kGreen), blue = Add(canvas, {0, 0, 20, 20}, kBlue);
    const Ref<Canvas> nested = Attach<Canvas>(green);
    // Without the override this order has no effect: blue, a later sibling of red, still covers
    // green.
    nested->sortingOrder = 5;
    EXPECT_EQ(green->canvas(), nested);
    EXPECT_EQ(nested->rootCanvas(), canvas);
    EXPECT_THAT(canvas->graphics(), ElementsAre(red, green, blue));
    EXPECT_EQ(ColorAt(10, 10), kBlue);
    blue->transform()->setSiblingIndex(0);
    EXPECT_EQ(ColorAt(10, 10), kGreen);

    nested->setOverrideSorting(true);
    // An order below the outer canvas's puts green under red, although green is red's child.
    nested->sortingOrder = -1;
    EXPECT_EQ(ColorAt(10, 10), kRed);
    EXPECT_THAT(Canvas::DrawOrder(), ElementsAre(nested, canvas));
    // On equal orders the nested canvas is drawn after the one around it.
    nested->sortingOrder = 0;
    EXPECT_EQ(ColorAt(10, 10), kGreen);

    // A disabled canvas hides its graphics, whereas a destroyed one leaves them to the next canvas
    // above.
    nested->setEnabled(false);
    EXPECT_EQ(ColorAt(10, 10), kRed);
    DestroyImmediate(nested);
    EXPECT_EQ(green->canvas(), canvas);
    EXPECT_EQ(ColorAt(10, 10), kGreen);
    red->sceneObject()->SetActive(false);
    EXPECT_EQ(ColorAt(10, 10), kBlue);
    canvas->setEnabled(false);
    EXPECT_EQ(ColorAt(10, 10), Color::kClear);
}

TEST_F(CanvasTest, NestedCanvasBecomesARootWhenItLeaves) {
    canvas->setScaleFactor(2);
    const Ref<Canvas> nested = Add<Canvas>(Add(canvas));
    // Under the inherited scale of 2 the swatch would start at pixel 1400. Once nested is a root
    // with its own scale, it spans 700 to 800 and can be seen at 790.
    const Ref<Swatch> swatch = Add(nested, {700, 500, 100, 100}, kRed);
    EXPECT_EQ(nested->scaleFactor(), 2);

    nested->transform()->parent()->SetParent(nullptr);
    EXPECT_TRUE(nested->isRootCanvas());
    EXPECT_EQ(ColorAt(790, 590), kRed);
    swatch->transform()->SetParent(canvas->transform());
    EXPECT_EQ(swatch->canvas(), canvas);
}

TEST_F(CanvasTest, CameraCanvasCoversTheViewAndLiesUnderOverlays) {
    const Ref<Camera> camera = SceneObject::Create("camera")->AddComponent<Camera>();
    canvas->setRenderMode(RenderMode::Camera);
    canvas->setWorldCamera(camera);
    canvas->setScaleFactor(2);
    canvas->sortingOrder = 100;
    const Ref<Swatch> swatch = Add(canvas, {350, 250, 50, 50}, kRed);

    // The canvas must follow the camera through each move and turn: at scale 2 the swatch's left
    // edge stays at pixel 700, between 697 and 702, for drawing and raycasts alike.
    for (const bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        camera->transform()->setPosition(camera->transform()->position() + Vector3(3, 4, 5));
        camera->transform()->setEulerAngles({10, 70, 20});
        EXPECT_EQ(ColorAt(702, 598), kRed);
        EXPECT_EQ(ColorAt(697, 598), Color::kClear);
        EXPECT_TRUE(swatch->Raycast({702, 598}, canvas->eventCamera()));
        EXPECT_FALSE(swatch->Raycast({697, 598}, canvas->eventCamera()));
    }
    camera->cullingMask = 2;
    EXPECT_EQ(ColorAt(702, 598), Color::kClear);

    // The order of 100 does not lift a camera canvas above an overlay.
    const Ref<Canvas> overlay = SceneObject::Create("overlay")->AddComponent<Canvas>();
    EXPECT_THAT(Canvas::DrawOrder(), ElementsAre(canvas, overlay));
    // Without its camera the canvas is drawn like an overlay, so now its order of 100 counts and
    // puts it last.
    DestroyImmediate(camera);
    EXPECT_EQ(ColorAt(702, 598), kRed);
    EXPECT_THAT(Canvas::DrawOrder(), ElementsAre(overlay, canvas));
}

TEST_F(CanvasTest, WorldCanvasesStayPutAndTheNearerIsOnTop) {
    const Ref<Camera> camera = SceneObject::Create("camera")->AddComponent<Camera>();
    camera->isMain = true;
    const auto sign = [&](float distance, Color color) {
        const Ref<Canvas> made = SceneObject::Create("sign")->AddComponent<Canvas>();
        made->setRenderMode(RenderMode::World);
        made->transform()->setPosition({0, 0, distance});
        Attach<Swatch>(made)->setColor(color);
        return made;
    };
    // The nearer sign is made first, so creation order cannot be what puts it on top.
    const Ref<Canvas> near = sign(500, kRed), far = sign(900, kGreen);
    EXPECT_EQ(ColorAt(410, 300), kRed);
    EXPECT_THAT(Canvas::DrawOrder(), ElementsAre(far, near, canvas));
    EXPECT_EQ(near->eventCamera(), camera);
}

TEST_F(CanvasTest, GroupsMultiplyWithoutARebuild) {
    const Ref<CanvasGroup> outer = Add<CanvasGroup>(canvas), inner = Add<CanvasGroup>(outer);
    const Ref<Swatch> swatch = Add(inner);
    for (const bool acrossSorting : {false, true}) {
        if (acrossSorting) Attach<Canvas>(inner)->setOverrideSorting(true);
        // Lets pending rebuilds finish before the count is reset, so that a later fill could only
        // come from the group changes.
        RunFrames(1);
        swatch->fills = 0;
        outer->setAlpha(0.5f);
        inner->setAlpha(0.4f);
        outer->setBlocksRaycasts(false);
        outer->setInteractable(false);
        for (const bool ignore : {false, true}) {
            inner->setIgnoreParentGroups(ignore);
            // Both groups together give 0.5 * 0.4 = 0.2, while an inner group that ignores its
            // parents keeps its own 0.4.
            EXPECT_FLOAT_EQ(ColorAt(10, 10).a, ignore ? 0.4f : 0.2f);
            EXPECT_EQ(swatch->Raycast({10, 10}, nullptr), ignore);
            EXPECT_EQ(CanvasGroup::AllowsInteraction(*swatch->sceneObject()), ignore);
        }
        EXPECT_EQ(swatch->fills, 0);
    }
    // The loop leaves the inner group ignoring its parents. Disabled, it loses that effect too,
    // and the outer 0.5 applies again.
    inner->setEnabled(false);
    EXPECT_NEAR(ColorAt(10, 10).a, 0.5f, 0.01f);
}

TEST_F(CanvasTest, UnchangedCanvasRebuildsAndAllocatesNothing) {
    std::vector<Ref<Swatch>> swatches;
    for (int index = 0; index < 1000; ++index) swatches.push_back(Add(canvas));
    // The first frames may build meshes and grow buffers. The counter starts only after them.
    RunFrames(3);

    const support::AllocationCounter allocations;
    RunFrames(2);
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(Drawing::lastFrame().drawCalls, 1);
    EXPECT_EQ(Drawing::lastFrame().mergedVertices, 0);
    EXPECT_TRUE(std::ranges::all_of(swatches, [](Ref<Swatch> swatch) { return swatch->fills == 1; }));
}

}  // namespace
}  // namespace platform::canvas_test
