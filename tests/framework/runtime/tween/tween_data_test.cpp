/*
 * Turns TweenData records into tweens, plays them on a transform, a rectangle or a canvas group,
 * and reads the target back after a number of ticks of a quarter second. A record's flags choose
 * what is animated and which axes are written, its mode orders start and end, and its loop type
 * and duration decide when the tween is over. Several tests also look at what is left once it has
 * ended, since some targets go back to their old value by themselves and others only on request.
 */
#include "framework/runtime/tween/tween_data.h"

#include "framework/runtime/tween/tween_lite.h"
#include "platform/canvas/rect_transform.h"
#include "platform/scene/scene_object.h"
#include "tests/framework/runtime/tween/tween_fixture.h"

namespace keln {
namespace {

class TweenDataTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        target = SceneObject::Create("target")->transform();
        target->setLocalPosition({1, 2, 3});
        target->setLocalScale({1, 1, 1});
    }

    /// Plays the record's tween and ticks `ticks` quarter seconds.
    std::shared_ptr<TweenCore> Run(TweenData& data, int ticks) {
        std::shared_ptr<TweenCore> tween = Keep(data.GetTween());
        // A record with nothing to animate yields no tween; the null is passed on for the caller
        // to check.
        if (!tween) return nullptr;
        tween->Play();
        for (int tick = 0; tick < ticks; ++tick) Tick();
        return tween;
    }

    Ref<Transform> target;
};

TEST_F(TweenDataTest, TheDefaultRecordMovesOnlyXAndLoopsForever) {
    TweenData data;
    data.transform = target;
    data.vector = {5, 5, 5};
    const auto tween = Run(data, 1);
    // Halfway from 1 to 5 on x. The vector holds 5 for y and z too, but without their flags these
    // axes keep the target's values.
    EXPECT_EQ(target->localPosition(), Vector3(3, 2, 3));
    // With these nine, 2.5 seconds have passed, several times the length of one run.
    for (int tick = 0; tick < 9; ++tick) Tick();
    EXPECT_NE(tween->state(), TweenState::STOPPED);
    // The record keeps the position that the target had before the tween moved it.
    EXPECT_EQ(data.cacheVector(), Vector3(1, 2, 3));
}

TEST_F(TweenDataTest, ThePositionGroupWinsAndTheModeOrdersTheEnds) {
    struct Case {
        TweenTargetMode mode;
        float firstY;
    };
    // From: from the target's y of 2 to the record's 5; To: from 5 back to 2.
    for (const Case c : {Case{TweenTargetMode::From, 3.5f}, Case{TweenTargetMode::To, 3.5f}}) {
        target->setLocalPosition({1, 2, 3});
        TweenData data;
        data.transform = target;
        data.mode = c.mode;
        // Both groups are flagged, but a record makes one tween: the position is taken and the
        // scale stays at 1.
        data.parameter = TweenParamater::Y | TweenParamater::ScaleX;
        data.vector = {0, 5, 0};
        data.loopType = TweenWrapMode::None;
        data.duration = 0.5f;
        // The cast is unchecked and relies on a position record giving a tween of Vector3. It is
        // needed to reach the start and end values.
        const auto tween = Keep(std::static_pointer_cast<TweenLite<Vector3>>(data.GetTween()));
        // Halfway between 2 and 5 is 3.5 in either direction, so the tick below cannot tell the
        // modes apart; these two values do.
        EXPECT_EQ(tween->startValue.y, c.mode == TweenTargetMode::From ? 2 : 5);
        EXPECT_EQ(tween->endValue.y, c.mode == TweenTargetMode::From ? 5 : 2);
        tween->Play();
        Tick();
        EXPECT_EQ(target->localPosition(), Vector3(1, c.firstY, 3));
        EXPECT_EQ(target->localScale(), Vector3(1, 1, 1));
    }
}

TEST_F(TweenDataTest, AFinitePositionAlwaysGoesBackButAScaleOnlyWhenAsked) {
    for (const bool restore : {false, true}) {
        TweenData move;
        move.transform = target;
        move.parameter = TweenParamater::X;
        move.vector = {9, 0, 0};
        move.loopType = TweenWrapMode::None;
        move.restoreAsComplete = restore;
        // Two ticks are enough for the default duration, so the tween has ended when the target is
        // read.
        Run(move, 2);
        EXPECT_EQ(target->localPosition(), Vector3(1, 2, 3)) << restore;

        // Copies the target, loop type and restore flag, so the two records differ only in what
        // they animate.
        TweenData grow = move;
        grow.parameter = TweenParamater::ScaleX;
        grow.vector = {3, 0, 0};
        Run(grow, 2);
        EXPECT_EQ(target->localScale(), restore ? Vector3(1, 1, 1) : Vector3(3, 1, 1)) << restore;
        // Without restoring, the scale stays at 3, and the next round would start from there.
        target->setLocalScale({1, 1, 1});
    }
}

TEST_F(TweenDataTest, ARotationTurnsOnlyItsAxesAndGoesBackWhenAsked) {
    target->setLocalEulerAngles({10, 20, 30});
    for (const bool restore : {false, true}) {
        TweenData turn;
        turn.transform = target;
        turn.parameter = TweenParamater::RotateY;
        turn.useLocal = true;
        turn.vector = {0, 80, 0};
        turn.loopType = TweenWrapMode::None;
        turn.duration = 1;
        turn.restoreAsComplete = restore;
        // Half of the one second: y is halfway from 20 to 80, at 50. The zeros that the vector
        // holds for x and z are not applied.
        const auto tween = Run(turn, 2);
        ASSERT_TRUE(tween);
        const Vector3 halfway = target->localEulerAngles();
        EXPECT_NEAR(halfway.x, 10, 1e-3);
        EXPECT_NEAR(halfway.y, 50, 1e-3);
        EXPECT_NEAR(halfway.z, 30, 1e-3);
        Tick();
        Tick();
        EXPECT_NEAR(target->localEulerAngles().y, restore ? 20 : 80, 1e-3) << restore;
        target->setLocalEulerAngles({10, 20, 30});
    }
}

TEST_F(TweenDataTest, ARectangleMovesItsAnchoredPositionAndNeverItsDepth) {
    const Ref<RectTransform> rect = RectTransform::Create("panel");
    rect->setAnchoredPosition({0, 0});
    // Changes the depth alone and writes x and y back as they were.
    rect->setLocalPosition({rect->localPosition().x, rect->localPosition().y, 7});
    TweenData data;
    data.transform = rect;
    // Z is flagged and the vector asks for 100, yet the depth must stay at 7, because a rectangle
    // is moved through its two-dimensional anchored position.
    data.parameter = TweenParamater::X | TweenParamater::Y | TweenParamater::Z;
    data.vector = {4, 8, 100};
    data.duration = 1;
    Run(data, 2);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(2, 4));
    EXPECT_EQ(rect->localPosition().z, 7);
}

TEST_F(TweenDataTest, AnAlphaFadesAndComesBackWhenItEnds) {
    const Ref<CanvasGroup> group = RectTransform::Create("faded")->sceneObject()->AddComponent<CanvasGroup>();
    TweenData data;
    data.canvasGroup = group;
    data.parameter = TweenParamater::Alpha;
    data.value = 0;
    data.loopType = TweenWrapMode::None;
    data.duration = 1;
    Run(data, 2);
    EXPECT_EQ(group->alpha(), 0.5f);
    // The alpha from before the fade. It is what the group returns to at the end, although this
    // record does not set restoreAsComplete.
    EXPECT_EQ(data.cacheFloat(), 1);
    Tick();
    Tick();
    EXPECT_EQ(group->alpha(), 1);
}

TEST_F(TweenDataTest, NoTargetOrNoFlagMakesNoTween) {
    TweenData data;
    EXPECT_EQ(data.GetTween(), nullptr);
    data.transform = target;
    // The record has a transform but no canvas group, and Alpha needs the latter.
    data.parameter = TweenParamater::Alpha;
    EXPECT_EQ(data.GetTween(), nullptr);
    data.parameter = static_cast<TweenParamater>(0);
    EXPECT_EQ(data.GetTween(), nullptr);
    data.parameter = TweenParamater::X;
    // Target and flag are valid by now, so the unknown easing is what is left to fail. It does so
    // when the tween is made, not when it plays.
    data.ease = static_cast<EaseType>(99);
    EXPECT_THROW(data.GetTween(), NotImplementedError);
}

TEST_F(TweenDataTest, ATweenWhoseTargetIsGoneWritesNothing) {
    TweenData data;
    data.transform = target;
    data.vector = {5, 0, 0};
    data.loopType = TweenWrapMode::None;
    const auto tween = Keep(data.GetTween());
    tween->Play();
    // Destroyed after Play and before the first tick, so the running tween meets a missing target
    // at each write. It must still run out and stop.
    DestroyImmediate(target->sceneObject());
    EXPECT_NO_THROW(Tick());
    EXPECT_NO_THROW(Tick());
    EXPECT_EQ(tween->state(), TweenState::STOPPED);
}

}  // namespace
}  // namespace keln
