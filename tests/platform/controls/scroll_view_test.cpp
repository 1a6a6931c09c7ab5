/*
 * Checks how a scroll view moves its content by finger, flick and wheel, and when it leaves a
 * press to the button underneath. The fixture's content is 1000 high in a view of 200, so it can
 * scroll by 800. Swipe moves a finger by one step a frame and returns its last point for Lift, so
 * a test decides whether the finger flings or rests first. Clicks are counted on the content
 * itself, which shows who got the press.
 */
#include "platform/controls/scroll_view.h"

#include <gtest/gtest.h>

#include "platform/controls/button.h"
#include "platform/core/scope_exit.h"
#include "platform/device/frame_time.h"
#include "tests/platform/input/released_input.h"
#include "tests/support/interactive_canvas.h"

namespace platform {
namespace {

using namespace support;

/// A view of 200 by 200 in the screen's corner, over a button that is 1000 high and hangs from its top.
class ScrollViewTest : public testing::Test {
protected:
    void SetUp() override {
        StartDrivenPlatform();
        input_test::ReleaseInput();
        root = InteractiveCanvas();
        view = PlaceControl<ScrollView>("View", root, {0, 0, 200, 200});
        view->horizontal = false;
        view->edges = ScrollEdges::Clamped;
        view->content = PlainImage("Content", view->transform(), {0, 0, 200, 0});
        // With the pivot at the top edge, the anchored y is 0 at the top of the content and grows
        // to 800 at its end.
        view->content->setPivot({0.5f, 1});
        view->content->PlaceFromEdge(RectEdge::Top, 0, 1000);
        button = view->content->sceneObject()->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        RunFrames(1);
    }

    float scrolled() const { return view->content->anchoredPosition().y; }

    /// Leaves the finger down.
    static Vector2 Swipe(Vector2 from, Vector2 step, int frames) {
        InjectInput::TouchDown(0, from);
        for (int frame = 0; frame < frames; ++frame) {
            InjectInput::TouchMove(0, from += step);
            RunFrames(1);
        }
        return from;
    }
    static void Lift(Vector2 at) {
        InjectInput::TouchUp(0, at);
        RunFrames(1);
    }

    Ref<RectTransform> root;
    Ref<ScrollView> view;
    Ref<Button> button;
    int clicks = 0;
};

TEST_F(ScrollViewTest, ADragThatStartsOnAButtonScrollsAndClicksNothing) {
    const Vector2 end = Swipe({100, 20}, {3, 6}, 10);
    // Ten steps of 6 arrive in full, so the distance that told a drag from a press is not lost.
    // The sideways 30 is dropped, as the view scrolls vertically.
    EXPECT_FLOAT_EQ(scrolled(), 60);
    EXPECT_EQ(view->content->anchoredPosition().x, 100);
    EXPECT_EQ(button->state(), ControlState::Normal);

    RunFrames(30);
    Lift(end);
    RunFrames(30);
    EXPECT_NEAR(scrolled(), 60, 0.01) << "a finger that had come to rest flings nothing";
    EXPECT_EQ(clicks, 0);
    TapAt({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, AFlickCoastsEvenInAPausedGameAndATapOnlyStopsIt) {
    // The time scale is global, so it is put back even when the test stops early.
    const ScopeExit restoreScale([scale = Time::timeScale()] { Time::setTimeScale(scale); });
    Time::setTimeScale(0);
    Lift(Swipe({100, 20}, {0, 10}, 10));
    RunFrames(300);
    // 640 units a second against a friction of 2.5.
    EXPECT_NEAR(scrolled(), 100 + 640 / 2.5, 15);
    EXPECT_EQ(view->velocity, Vector2::kZero);

    Lift(Swipe({100, 20}, {0, 10}, 10));
    // The touch stops the coasting content, and because it did so it is no click either.
    TapAt({100, 100});
    const float stopped = scrolled();
    RunFrames(10);
    EXPECT_EQ(scrolled(), stopped);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollViewTest, ClampedContentNeverShowsWhatLiesBeyondIt) {
    const Vector2 end = Swipe({100, 180}, {0, -20}, 5);
    EXPECT_EQ(scrolled(), 0);
    Lift(end);

    // Moves 360 by finger and lets go at speed, so the coasting runs into the end at 800, where
    // the normalized y is 0.
    Lift(Swipe({100, 20}, {0, 90}, 4));
    for (int frame = 0; frame < 100; ++frame) {
        RunFrames(1);
        ASSERT_LE(scrolled(), 800);
    }
    EXPECT_EQ(view->normalizedPosition().y, 0);

    view->content->SetSize(Axis::Vertical, 50);
    RunFrames(1);
    EXPECT_EQ(scrolled(), 0) << "short content rests at its pivot's side";
}

TEST_F(ScrollViewTest, ElasticContentGivesWayAndSpringsBack) {
    view->edges = ScrollEdges::Elastic;
    const Vector2 end = Swipe({100, 180}, {0, -20}, 5);
    // The finger pulls 100 past the edge, and the content follows with less than half of that.
    EXPECT_LT(scrolled(), -20);
    EXPECT_GT(scrolled(), -50);
    Lift(end);
    RunFrames(100);
    EXPECT_EQ(scrolled(), 0);
}

TEST_F(ScrollViewTest, TheWheelMovesByTheSensitivityAndIsReportedOnce) {
    view->scrollSensitivity = 30;
    std::vector<Vector2> reports;
    view->onScrolled.AddListener([&](Vector2 position) { reports.push_back(position); });
    PointAt({100, 100});
    InjectInput::Wheel({0, 1});
    InjectInput::Wheel({0, -2});
    RunFrames(3);
    // The notches count one after the other: the first, upwards, is lost at the top, and the next
    // two give 2 * 30 = 60. Their sum would have given 30. The single report is (800 - 60) / 800.
    EXPECT_EQ(scrolled(), 60);
    EXPECT_EQ(reports, std::vector{Vector2(0, 740.0f / 800)});
}

TEST_F(ScrollViewTest, ContentSticksToTheFingerInAScaledPanel) {
    view->transform()->setLocalScale({2, 2, 1});
    Swipe({100, 20}, {0, 20}, 5);
    // The finger travels 100 on the screen, which is 50 in a panel scaled by 2.
    EXPECT_FLOAT_EQ(scrolled(), 50);
}

TEST_F(ScrollViewTest, NestedViewsEachTakeTheirOwnDirection) {
    // Without inertia the positions are just the finger's steps, 4 * -20 = -80 for the strip and 4
    // * 10 = 40 for the outer view.
    view->inertia = false;
    const Ref<ScrollView> strip = PlaceControl<ScrollView>("Strip", view->content, {0, 800, 200, 200});
    strip->vertical = strip->inertia = false;
    strip->content = PlainImage("Cards", strip->transform(), {0, 0, 1000, 200});

    Lift(Swipe({150, 50}, {-20, 2}, 4));
    Lift(Swipe({150, 50}, {-2, 10}, 4));
    EXPECT_FLOAT_EQ(strip->content->offsetMin().x, -80);
    EXPECT_FLOAT_EQ(scrolled(), 40);
}

TEST_F(ScrollViewTest, AViewThatScrollsNeitherWayLeavesThePressAlone) {
    view->vertical = false;
    Lift(Swipe({100, 20}, {0, 10}, 5));
    EXPECT_EQ(scrolled(), 0);
    // The finger moves 50 but stays on the button, and as no view claims the drag, lifting it
    // clicks.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace platform
