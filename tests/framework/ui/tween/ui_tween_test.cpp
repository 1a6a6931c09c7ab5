/*
 * Plays the tween component on a real widget and watches position, scale, rotation, alpha and
 * colour from frame to frame. A test adds entries to the component's list, activates the widget,
 * calls Play and then advances time in frames of 1/16 s. Play turns the entries into one group,
 * which the component holds until the group completes or is stopped, or the widget is disabled.
 * While a group is held a further Play does nothing, so tests that replay with new settings first
 * let the group finish or stop it.
 */
#include "framework/ui/tween/ui_tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/runtime/tween/tween_lite.h"
#include "platform/core/error.h"
#include "tests/framework/ui/core/widget_fixture.h"

namespace keln {
namespace {

class Tween final : public UITween_Dll {};
class Tint final : public UIColorGroup_Dll {};

/// A widget at (0, 0) with a canvas group and a colour group, and its tween component, all on an inactive object so
/// that a test sets them up before the first enabling.
class UiTween : public WidgetTest {
protected:
    UiTween() {
        widget = RectTransform::Create("card", root);
        widget->sceneObject()->SetActive(false);
        group = widget->sceneObject()->AddComponent<CanvasGroup>();
        tint = widget->sceneObject()->AddComponent<Tint>();
        tween = widget->sceneObject()->AddComponent<Tween>();
    }

    // The entry goes into the component's list and is also returned, so a caller can still change
    // it before Play. In From mode the widget moves from where it is to `vector`; in To mode it
    // starts at `vector` and returns to where it was.
    std::shared_ptr<UITweenData> Entry(UITweenParameter parameter, Vector3 vector = {},
                                       TweenTargetMode mode = TweenTargetMode::From) {
        auto entry = std::make_shared<UITweenData>();
        entry->parameter = parameter;
        entry->vector = vector;
        entry->mode = mode;
        entry->loopType = TweenWrapMode::None;
        tween->datas.push_back(entry);
        return entry;
    }

    void Activate() { widget->sceneObject()->SetActive(true); }
    /// Frames of 1/16 s.
    static void Run(int frames) { support::RunFrames(frames, 1.0 / 16); }
    /// The widget's position after each of `frames` frames.
    std::vector<Vector2> Trace(int frames) {
        std::vector<Vector2> positions;
        for (int frame = 0; frame < frames; ++frame) {
            Run(1);
            positions.push_back(widget->anchoredPosition());
        }
        return positions;
    }

    Ref<RectTransform> widget;
    Ref<CanvasGroup> group;
    Ref<Tint> tint;
    Ref<Tween> tween;
};

/// Where a linear move from 0 to 100 sits `frame` frames of 1/16 s after it was played: `wait` seconds still, then
/// `length` seconds to the end.
float Linear(int frame, float wait, float length) {
    // With a wait and a length of 0.5, frame 12 is at 0.75 s: (0.75 - 0.5) / 0.5 = 0.5, so 50. The
    // clamp covers both the wait, where the quotient is negative, and the time after the end.
    const float moved = (static_cast<float>(frame) / 16 - wait) / length;
    return 100 * std::clamp(moved, 0.0f, 1.0f);
}

TEST_F(UiTween, PlayOnAwakeAtTheFirstEnablingFindsItsTargetsAndCompletes) {
    widget->setAnchoredPosition({0, 7});
    Entry(UITweenParameter::X, {100, 0, 0}, TweenTargetMode::To);
    tween->playOnAwake = true;
    Activate();
    ASSERT_TRUE(tween->isPlaying());
    // To starts at the entry's value, which the first step writes, and goes back to where the widget was over the
    // default half second; y stays.
    const std::vector<Vector2> trace = Trace(12);
    // The index is one less than the number of frames run, because the first frame only writes the
    // start: index 0 expects 100, index 4 expects 50, and from index 8 on x is 0.
    for (size_t frame = 0; frame < trace.size(); ++frame) {
        EXPECT_FLOAT_EQ(trace[frame].x, 100 - Linear(static_cast<int>(frame), 0, 0.5f)) << "frame " << frame + 1;
        EXPECT_EQ(trace[frame].y, 7) << "frame " << frame + 1;
    }
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(widget->anchoredPosition(), Vector2(0, 7)) << "back where it was";

    tween->Play();
    EXPECT_TRUE(tween->isPlaying()) << "a fresh group after completion";
    // Holding the group keeps it alive, so an equal pointer below means the same group and not a
    // new one at a reused address.
    const std::shared_ptr<TweenGroup> held = tween->tweener();
    tween->Play();
    EXPECT_EQ(tween->tweener(), held) << "one group while one is held";
}

TEST_F(UiTween, DisablingPutsTheSnapshotBackAndStoppingDoesNot) {
    Activate();
    Run(1);
    // One entry moves both coordinates; alpha and colour have entries of their own and read
    // `value` and `color` instead of the vector.
    Entry(UITweenParameter::X | UITweenParameter::Y, {50, 60, 0});
    Entry(UITweenParameter::Alpha)->value = 0.2f;
    Entry(UITweenParameter::Color)->color = Color(0, 0, 1, 1);
    tween->duration = 1;
    tween->Play();
    Run(8);
    const Vector2 midway = widget->anchoredPosition();
    EXPECT_GT(midway.x, 0);
    EXPECT_LT(group->alpha(), 1);
    EXPECT_NE(tint->color(), Color::kWhite);

    tween->Stop();
    EXPECT_FALSE(tween->isPlaying());
    // Stop leaves the widget wherever the last frame put it.
    EXPECT_EQ(widget->anchoredPosition(), midway);
    Run(2);
    EXPECT_EQ(widget->anchoredPosition(), midway) << "released, so no longer moving";

    tween->Play();
    Run(4);
    // The second play began at the midway position, yet disabling goes back to (0, 0), full alpha
    // and white: the snapshot is older than that play.
    widget->sceneObject()->SetActive(false);
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(widget->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_EQ(tint->color(), Color::kWhite);
}

TEST_F(UiTween, TheFirstKindThatTheFlagsTouchIsTheOneAnimated) {
    widget->setLocalScale({1, 1, 1});
    Entry(UITweenParameter::X | UITweenParameter::ScaleX, {40, 40, 40});
    // Position wins over scale in the first entry, and scale over alpha in this one. Within the
    // winning kind only flagged axes are written, so of 1, 3, 9 just the 3 arrives.
    Entry(UITweenParameter::ScaleY | UITweenParameter::Alpha, {1, 3, 9});
    Activate();
    tween->Play();
    Run(12);
    EXPECT_EQ(widget->anchoredPosition(), Vector2(40, 0));
    EXPECT_EQ(widget->localScale(), Vector3(1, 3, 1));
    EXPECT_EQ(group->alpha(), 1);
}

TEST_F(UiTween, RotationTurnsTheShortWayOnlyWhenAsked) {
    for (const bool shortest : {true, false}) {
        // From 350 to 10 the short way is 20 degrees up through 360 and the long way 340 degrees
        // down. Half way they are near 0 and near 180, far enough apart to tell. One frame of the
        // long way is about 21 degrees, so a bound of 30 allows for a frame more or less.
        widget->setLocalEulerAngles({0, 0, 350});
        tween->datas.clear();
        Entry(UITweenParameter::RotateZ, {0, 0, 10})->useShortestPath = shortest;
        tween->duration = 1;
        // Only the first pass finds the widget inactive; the second plays the same component
        // again.
        if (!widget->sceneObject()->activeSelf()) Activate();
        tween->Play();
        Run(9);  // about half way
        const float z = widget->localEulerAngles().z;
        if (shortest) {
            EXPECT_LT(std::min(z, 360 - z), 10) << z;
        } else {
            EXPECT_NEAR(z, 180, 30);
        }
        Run(10);
        EXPECT_FALSE(tween->isPlaying());
        EXPECT_NEAR(widget->localEulerAngles().z, 10, 1e-3);
    }
}

TEST_F(UiTween, TheComponentsTimingsReplaceTheEntriesAndItsDelayCountsTwice) {
    struct Case {
        float duration, delay;
        // What the widget shows: seconds still, seconds moving.
        float wait, length;
    };
    Activate();
    Run(1);  // started: the targets are found
    // In the first case a delay of 0.25 holds the widget still for 0.5 s. In the second, a
    // duration of 0 and a delay of -1 leave the entries' own timings in force, and their delay
    // counts once: 0.75 s still, then 2 s moving.
    for (const Case& c : {Case{0.5f, 0.25f, 0.5f, 0.5f}, Case{0, -1, 0.75f, 2}}) {
        // The case before left the widget at (100, 100), and a move starts from where the widget
        // is.
        widget->setAnchoredPosition({0, 0});
        tween->datas.clear();
        // Two entries, whose own timings lose to the component's, both move at once.
        for (const auto& [kind, to] :
             {std::pair(UITweenParameter::X, Vector3(100, 0, 0)), std::pair(UITweenParameter::Y, Vector3(0, 100, 0))}) {
            const auto entry = Entry(kind, to);
            entry->duration = 2;
            entry->delay = 0.75f;
        }
        tween->duration = c.duration;
        tween->delay = c.delay;
        tween->Play();
        // 48 frames are 3 s, enough for the longer case, which ends after 2.75 s.
        const std::vector<Vector2> trace = Trace(48);
        for (size_t frame = 0; frame < trace.size(); ++frame) {
            const int after = static_cast<int>(frame) + 1;
            // The frame on which a wait ends may already move.
            const float early = Linear(after + 1, c.wait, c.length), late = Linear(after, c.wait, c.length);
            EXPECT_GE(trace[frame].x, late) << c.duration << " frame " << after;
            EXPECT_LE(trace[frame].x, early) << c.duration << " frame " << after;
            EXPECT_EQ(trace[frame].y, trace[frame].x) << c.duration << " frame " << after;
            // Only frames in motion are measured, as the wait and the end have no slope. A step is
            // 100 / 8 = 12.5 in the first case and 100 / 32 = 3.125 in the second.
            if (frame > 0 && trace[frame].x > 0 && trace[frame].x < 100) {
                EXPECT_FLOAT_EQ(trace[frame].x - trace[frame - 1].x, 100 / (16 * c.length)) << "linear over the length";
            }
        }
        EXPECT_FALSE(tween->isPlaying());
    }
    // Without entries there is no tweener to hold, so Play leaves the component idle.
    tween->datas.clear();
    EXPECT_FALSE(tween->CreateTweener());
    tween->Play();
    EXPECT_FALSE(tween->isPlaying());
}

TEST_F(UiTween, AGroupThatCannotPlayStaysHeldUntilStopped) {
    Activate();
    Entry(UITweenParameter::X, {10, 0, 0});
    tween->loopType = TweenWrapMode::PingPong;
    EXPECT_THROW(tween->Play(), ArgumentError);
    // isPlaying tells that a group is held, not that anything moves: the group was stored before
    // the call threw. Hence the next Play returns quietly instead of throwing again.
    EXPECT_TRUE(tween->isPlaying());
    tween->Play();  // held: nothing
    tween->Stop();
    EXPECT_FALSE(tween->isPlaying());

    // The loop type is put right first, so the next error can only come from the group mode.
    tween->loopType = TweenWrapMode::None;
    tween->groupMode = static_cast<TweenGroupMode>(2);
    EXPECT_THROW(tween->Play(), OutOfRangeError);
    EXPECT_TRUE(tween->isPlaying());
    tween->Stop();
    tween->groupMode = TweenGroupMode::Concurrent;
    tween->datas.front()->parameter = static_cast<UITweenParameter>(128);  // no kind
    tween->Play();
    EXPECT_TRUE(tween->isPlaying()) << "an empty group never completes";
    // 20 frames are 1.25 s, well past the default half second in which a group with a child would
    // have completed.
    Run(20);
    EXPECT_TRUE(tween->isPlaying());
    EXPECT_EQ(widget->anchoredPosition(), Vector2(0, 0));

    // The parameter is still 128, so a bad mode is refused even for an entry that has no kind.
    tween->datas.front()->mode = static_cast<TweenTargetMode>(2);
    EXPECT_THROW(tween->datas.front()->GetTween(), OutOfRangeError);
}

TEST_F(UiTween, AFinishedChildStaysWithItsGroupSoNoOtherWidgetGetsIt) {
    tween->groupMode = TweenGroupMode::Sequential;
    // Zero lets each entry keep its own length: the first child needs 2 frames, the second 32, so
    // after 6 frames exactly one is done.
    tween->duration = 0;
    Entry(UITweenParameter::X, {10, 0, 0})->duration = 0.125f;
    Entry(UITweenParameter::Y, {0, 10, 0})->duration = 2;
    Activate();
    tween->Play();
    Run(6);  // the first child is done, the second runs
    const std::shared_ptr<TweenGroup> first = tween->tweener();
    ASSERT_TRUE(first);
    // This reference keeps the finished child alive, so a pointer equal to it later could only be
    // the same object handed out again.
    const std::shared_ptr<TweenCore> done = first->children().at(0);

    const Ref<RectTransform> other = RectTransform::Create("other", root);
    const Ref<Tween> second = other->sceneObject()->AddComponent<Tween>();
    // Several new children are asked for, so a finished one given back for reuse would have more
    // than one chance to turn up.
    for (int i = 0; i < 4; ++i) {
        auto entry = std::make_shared<UITweenData>();
        entry->parameter = UITweenParameter::X;
        second->datas.push_back(entry);
    }
    second->Play();
    for (const std::shared_ptr<TweenCore>& child : second->tweener()->children()) EXPECT_NE(child, done);
    EXPECT_EQ(first->children().at(0), done);
    EXPECT_EQ(widget->anchoredPosition().x, 10);
}

}  // namespace
}  // namespace keln
