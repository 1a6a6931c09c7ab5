#include "framework/ui/tween/ui_tween.h"

#include <cmath>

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

    Ref<RectTransform> widget;
    Ref<CanvasGroup> group;
    Ref<Tint> tint;
    Ref<Tween> tween;
};

TEST_F(UiTween, PlayOnAwakeAtTheFirstEnablingFindsItsTargetsAndCompletes) {
    widget->setAnchoredPosition({0, 7});
    Entry(UITweenParameter::X, {100, 0, 0}, TweenTargetMode::To);
    tween->playOnAwake = true;
    Activate();
    ASSERT_TRUE(tween->isPlaying());
    Run(1);
    EXPECT_EQ(widget->anchoredPosition(), Vector2(100, 7)) << "To starts at the entry's value";
    Run(3);
    EXPECT_GT(widget->anchoredPosition().x, 0);
    EXPECT_LT(widget->anchoredPosition().x, 100);
    Run(8);
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(widget->anchoredPosition(), Vector2(0, 7)) << "back where it was; y untouched";

    tween->Play();
    EXPECT_TRUE(tween->isPlaying()) << "a fresh group after completion";
    const std::shared_ptr<TweenGroup> held = tween->tweener();
    tween->Play();
    EXPECT_EQ(tween->tweener(), held) << "one group while one is held";
}

TEST_F(UiTween, DisablingPutsTheSnapshotBackAndStoppingDoesNot) {
    Activate();
    Run(1);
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
    EXPECT_EQ(widget->anchoredPosition(), midway);
    Run(2);
    EXPECT_EQ(widget->anchoredPosition(), midway) << "released, so no longer moving";

    tween->Play();
    Run(4);
    widget->sceneObject()->SetActive(false);
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(widget->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_EQ(tint->color(), Color::kWhite);
}

TEST_F(UiTween, TheFirstKindThatTheFlagsTouchIsTheOneAnimated) {
    widget->setLocalScale({1, 1, 1});
    Entry(UITweenParameter::X | UITweenParameter::ScaleX, {40, 40, 40});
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
        widget->setLocalEulerAngles({0, 0, 350});
        tween->datas.clear();
        Entry(UITweenParameter::RotateZ, {0, 0, 10})->useShortestPath = shortest;
        tween->duration = 1;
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
        float duration, delay, tweenDuration, tweenDelay;
    };
    Activate();
    Run(1);  // started: the targets are found
    for (const Case& c : {Case{0.5f, 0.25f, 0.5f, 0.25f}, Case{0, -1, 2, 0.75f}}) {
        tween->datas.clear();
        const auto entry = Entry(UITweenParameter::X);
        entry->duration = 2;
        entry->delay = 0.75f;
        tween->duration = c.duration;
        tween->delay = c.delay;
        const std::shared_ptr<TweenGroup> built = tween->CreateTweener();
        ASSERT_TRUE(built);
        EXPECT_FALSE(tween->tweener()->state() == TweenState::PLAYING);
        ASSERT_EQ(built->children().size(), 1u);
        EXPECT_EQ(built->children()[0]->duration, c.tweenDuration);
        EXPECT_EQ(built->children()[0]->delay, c.tweenDelay);
        EXPECT_EQ(built->delay, c.delay) << "the group waits the component's delay as well";
        EXPECT_EQ(built->mode, TweenGroupMode::Concurrent);
        tween->Stop();
    }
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
    EXPECT_TRUE(tween->isPlaying());
    tween->Play();  // held: nothing
    tween->Stop();
    EXPECT_FALSE(tween->isPlaying());

    tween->loopType = TweenWrapMode::None;
    tween->groupMode = static_cast<TweenGroupMode>(2);
    EXPECT_THROW(tween->Play(), OutOfRangeError);
    EXPECT_TRUE(tween->isPlaying());
    tween->Stop();
    tween->groupMode = TweenGroupMode::Concurrent;
    tween->datas.front()->parameter = static_cast<UITweenParameter>(128);  // no kind
    tween->Play();
    EXPECT_TRUE(tween->isPlaying()) << "an empty group never completes";
    Run(20);
    EXPECT_TRUE(tween->isPlaying());
    EXPECT_EQ(widget->anchoredPosition(), Vector2(0, 0));

    tween->datas.front()->mode = static_cast<TweenTargetMode>(2);
    EXPECT_THROW(tween->datas.front()->GetTween(), OutOfRangeError);
}

TEST_F(UiTween, AFinishedChildStaysWithItsGroupSoNoOtherWidgetGetsIt) {
    tween->groupMode = TweenGroupMode::Sequential;
    tween->duration = 0;
    Entry(UITweenParameter::X, {10, 0, 0})->duration = 0.125f;
    Entry(UITweenParameter::Y, {0, 10, 0})->duration = 2;
    Activate();
    tween->Play();
    Run(6);  // the first child is done, the second runs
    const std::shared_ptr<TweenGroup> first = tween->tweener();
    ASSERT_TRUE(first);
    const std::shared_ptr<TweenCore> done = first->children().at(0);

    const Ref<RectTransform> other = RectTransform::Create("other", root);
    const Ref<Tween> second = other->sceneObject()->AddComponent<Tween>();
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
