/*
 * Checks where a popup lands beside a point or a target, how a child is held inside its parent,
 * and which rectangles are reported in parent, screen and other spaces. The fixture builds one
 * overlay canvas and one popup, and Box adds further rectangles by their lower-left corner, so the
 * expected values are plain sums of pixels. The Snap tests read the popup back through its world
 * corners, which makes the expectations independent of its parent.
 */
#include "framework/ui/widgets/rect_transform_extensions.h"

#include <gmock/gmock.h>

#include "framework/ui/register_types.h"
#include "platform/canvas/canvas.h"
#include "platform/core/error.h"
#include "platform/graphics/screen.h"
#include "tests/framework/ui/clean_screen.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

namespace R = RectTransformExtensions;

/// A screen overlay of 1000 by 600, whose units are the screen's pixels, with a popup of 300 by 200 on it.
class Placement : public testing::Test, protected CleanScreen {
protected:
    // The screen gets its size before Fit, since the overlay takes its 1000 by 600 from it.
    Placement() {
        support::StartDrivenPlatform();
        RegisterUiTypes();
        Screen::SetSize(1000, 600);
        canvas = SceneObject::Create("canvas")->AddComponent<Canvas>();
        canvas->Fit();
        popup = Box("popup", canvas->transform(), {0, 0, 300, 200});
    }

    /// `area` is from the parent's lower-left corner.
    static Ref<RectTransform> Box(std::string name, Ref<Transform> parent, Rect area) {
        const Ref<RectTransform> rect = RectTransform::Create(std::move(name), parent);
        rect->PlaceFromEdge(RectEdge::Left, area.x, area.width);
        rect->PlaceFromEdge(RectEdge::Bottom, area.y, area.height);
        return rect;
    }

    static Vector2 LowerLeft(const RectTransform& rect) { return rect.GetWorldCorners()[0].xy(); }

    Ref<Canvas> canvas;
    Ref<RectTransform> popup;
};

TEST_F(Placement, APopupGoesToTheSideOfThePointWithMoreRoomAndStaysOnTheCanvas) {
    struct Case {
        Vector2 point, offset, corner;
    };
    // On each axis the popup goes right or up if the point lies in the lower half, otherwise left
    // or down, and a positive offset widens the gap to the point. For (950, 50) with (20, 20), x
    // is 950 - 300 - 20 = 630 and y is 50 + 20 = 70. The result is then held on the canvas: (10,
    // 10) with (-50, -50) gives -40, which ends at 0.
    const Case cases[] = {
        {{100, 100}, {0, 0}, {100, 100}},
        {{900, 500}, {0, 0}, {600, 300}},
        {{950, 50}, {20, 20}, {630, 70}},
        {{100, 550}, {0, 0}, {100, 350}},
        {{500, 300}, {0, 0}, {200, 100}},  // exactly in the middle: below and to the
                                           // left
        {{10, 10}, {-50, -50}, {0, 0}},
    };
    const Ref<RectTransform> panel = Box("panel", canvas->transform(), {200, 100, 400, 400});
    // The same corners are expected under the canvas and under a panel that starts at (200, 100),
    // so the parent's origin must not leak into the placement.
    for (const Ref<RectTransform>& parent : {canvas->transform().As<RectTransform>(), panel}) {
        popup->SetParent(parent, Keep::Local);
        for (const Case& c : cases) {
            R::Snap(popup, c.point, c.offset);
            EXPECT_EQ(LowerLeft(*popup), c.corner)
                << c.point.x << "," << c.point.y << " under " << parent->sceneObject()->name();
            EXPECT_EQ(popup->rect().size(), Vector2(300, 200));
        }
    }
}

TEST_F(Placement, APopupLargerThanTheCanvasKeepsItsFarEdgeOnTheFarEdge) {
    popup->SetSize(Axis::Horizontal, 1200);
    R::Snap(popup, {100, 100}, {0, 0});
    // There is more room to the right, so the popup would span 100 to 1300. Bringing its right
    // edge back to 1000 puts the left one at -200, off the canvas.
    EXPECT_EQ(LowerLeft(*popup), Vector2(-200, 100));
}

TEST_F(Placement, APopupSnapsBesideATarget) {
    const Ref<RectTransform> target = Box("target", canvas->transform(), {100, 100, 50, 40});
    EXPECT_EQ(R::GetScreenBounds(target), Rect(100, 100, 50, 40));
    R::Snap(popup, target);
    // The popup starts at the target's upper right corner: 100 + 50 and 100 + 40.
    EXPECT_EQ(LowerLeft(*popup), Vector2(150, 140));

    // Snapping y to the far target would give 100 + 40 = 140, so a 7 that survives shows that the
    // axis was left alone.
    popup->PlaceFromEdge(RectEdge::Bottom, 7, 200);
    R::Snap(popup, Box("far", canvas->transform(), {800, 100, 100, 40}), 0);
    EXPECT_EQ(LowerLeft(*popup), Vector2(500, 7)) << "x alone";
    R::Snap(popup, {100, 550}, {0, 0}, 1);
    EXPECT_EQ(LowerLeft(*popup), Vector2(500, 350));
    // Leaving the axis out places both, but an axis that is given has to be 0 or 1.
    EXPECT_THROW(R::Snap(popup, {100, 550}, {0, 0}, 2), OutOfRangeError);
    EXPECT_THROW(R::Snap(popup, target, -1), OutOfRangeError);
}

TEST_F(Placement, WithoutACanvasNothingMovesAndTheBoundsAreEmpty) {
    const Ref<RectTransform> loose = RectTransform::Create("loose");
    loose->setAnchoredPosition({5, 5});
    R::Snap(loose, {100, 100}, {0, 0});
    // A target on a canvas is not enough: the transform to be moved needs one itself.
    R::Snap(loose, popup);
    EXPECT_EQ(loose->anchoredPosition(), Vector2(5, 5));
    EXPECT_EQ(R::GetScreenBounds(loose), Rect());
    EXPECT_EQ(R::CalcScreenArea(loose), Rect());
    EXPECT_EQ(R::GetLocalRect(loose), loose->rect());
    EXPECT_EQ(R::GetDistanceTo(loose, RectEdge::Right, RectEdge::Top), Vector2());
    R::Snap({}, {1, 1}, {1, 1});
    EXPECT_EQ(R::GetLocalRect({}), Rect());
}

TEST_F(Placement, RectanglesInTheParentTheScreenAndAnotherSpace) {
    const Ref<RectTransform> panel = Box("panel", canvas->transform(), {200, 100, 400, 400});
    const Ref<RectTransform> child = Box("child", panel, {10, 20, 30, 40});
    EXPECT_EQ(R::GetLocalRect(child), Rect(10, 20, 30, 40));
    // The distance runs between like edges: 400 - 10 - 30 = 360 to the right and 400 - 20 - 40 =
    // 340 to the top.
    EXPECT_EQ(R::GetDistanceTo(child, RectEdge::Right, RectEdge::Top), Vector2(360, 340));
    EXPECT_EQ(R::GetDistanceTo(child, RectEdge::Left, RectEdge::Bottom), Vector2(10, 20));
    EXPECT_EQ(R::GetDistanceTo(child, RectEdge::Top, RectEdge::Right), Vector2(10, 20)) << "other edges: left, bottom";
    EXPECT_EQ(R::GetScreenBounds(child), Rect(210, 120, 30, 40));
    EXPECT_EQ(R::CalcScreenArea(child), Rect(210, 120, 30, 40));
    EXPECT_EQ(R::GetBounds(child, panel), Rect(10, 20, 30, 40));
    // With an empty reference the result equals the screen bounds here. In the popup's space,
    // whose pivot is at (150, 100), the same 210 and 120 become 60 and 20.
    EXPECT_EQ(R::GetBounds(child, {}), Rect(210, 120, 30, 40));
    // Not the parent: from root-canvas space into the other's own, whose origin is its pivot.
    EXPECT_EQ(R::GetBounds(child, popup), Rect(60, 20, 30, 40));

    const Ref<RectTransform> stretched = RectTransform::Create("stretched", panel);
    stretched->setAnchorMin({0, 0});
    stretched->setAnchorMax({1, 1});
    // With the anchors on the parent's corners this is added to the parent's size, giving 380 by
    // 360. Centred, that leaves margins of 10 and 20, which the position (3, 4) shifts to 13 and
    // 24.
    stretched->setSizeDelta({-20, -40});
    stretched->setAnchoredPosition({3, 4});
    EXPECT_EQ(R::GetLocalRect(stretched), Rect(13, 24, 380, 360));
}

TEST_F(Placement, PlaceKeepsTheChildInsideItsParent) {
    const Ref<RectTransform> parent = RectTransform::Create("parent", canvas->transform());
    parent->setSizeDelta({400, 300});
    const Ref<RectTransform> child = RectTransform::Create("child", parent);
    struct Case {
        Vector2 point, position;
    };
    // The limits come from half the spare room around a child of 100 by 100: (400 - 100) / 2 = 150
    // in x and (300 - 100) / 2 = 100 in y.
    for (const Case& c :
         std::initializer_list<Case>{{{500, 0}, {150, 0}}, {{-500, -500}, {-150, -100}}, {{20, -30}, {20, -30}}}) {
        R::Place(parent, child, c.point);
        EXPECT_EQ(child->anchoredPosition(), c.position) << c.point.x << "," << c.point.y;
    }
    // A parent without a size delta of its own: its rectangle's size.
    const Ref<RectTransform> full = RectTransform::Create("full", canvas->transform());
    full->StretchToParent();
    const Ref<RectTransform> item = RectTransform::Create("item", full);
    R::Place(full, item, {600, 0});
    EXPECT_EQ(item->anchoredPosition(), Vector2(450, 0));
}

TEST_F(Placement, TheGeometryAllocatesNothing) {
    const Ref<RectTransform> panel = Box("panel", canvas->transform(), {200, 100, 400, 400});
    const Ref<RectTransform> child = Box("child", panel, {10, 20, 30, 40});
    popup->SetParent(panel, Keep::Local);
    R::Snap(popup, child);
    R::CalcScreenArea(child);  // the scratch corners are made once
    const support::AllocationCounter counter;
    float sum = 0;
    // The points for Place run from 0 to 450, past the panel's half width of 200, so both free and
    // clamped placements are counted.
    for (int i = 0; i < 10; ++i) {
        R::Snap(popup, child);
        R::Snap(popup, {900, 50}, {10, 10});
        R::Snap(popup, {100, 50}, {10, 10}, i % 2);
        R::Place(panel, child, {float(i) * 50, 0});
        sum += R::GetScreenBounds(child).x + R::CalcScreenArea(child).y + R::GetLocalRect(child).width +
               R::GetBounds(child, popup).height + R::GetDistanceTo(child, RectEdge::Right, RectEdge::Top).x;
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_GT(sum, 0);
}

}  // namespace
}  // namespace keln
