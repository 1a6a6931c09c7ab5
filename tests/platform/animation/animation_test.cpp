/*
 * Moves scene objects by keyframed clips and checks the values that end up on them. The fixture
 * starts the platform, and its helpers supply a one-second clip and a component that is set up
 * while its object is inactive. Tests then advance time with `RunFrames`, or sample a clip
 * directly without a component, and read back pose, play state and registered members. Two small
 * components record what they see when their hooks run, so the order of work inside a frame can be
 * checked as well as the result.
 */
#include "platform/animation/animation.h"

#include <gmock/gmock.h>

#include "platform/math/color.h"
#include "platform/reflect/module.h"
#include "platform/reflect/registration.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"

namespace platform {
namespace {

using support::RunFrames;

// A power of two is exact in binary, so sums of frames have no rounding error: 32 frames are
// exactly half a second.
constexpr double kFrame = 1.0 / 64;

/// Notes the x of its object's position in each step of the frame.
class PoseWatcher : public Behaviour {
public:
    std::vector<float> inUpdate, inLateUpdate;

private:
    void OnUpdate() override { inUpdate.push_back(transform()->localPosition().x); }
    void OnLateUpdate() override { inLateUpdate.push_back(transform()->localPosition().x); }
};

class ClipAnimation : public testing::Test {
protected:
    // The platform must run before objects are made. The one frame run here comes before `object`
    // exists, so it does not count in the tests' sums.
    ClipAnimation() {
        support::StartDrivenPlatform();
        RunFrames(1);
        object = SceneObject::Create("Mover");
    }

    /// Moves x from 0 to 1, and the child "Arm/Hand" up from 0 to 2, in one second.
    static Ref<AnimationClip> Slide(std::string name, AnimationWrapMode mode = AnimationWrapMode::Default) {
        const Ref<AnimationClip> clip = Create<AnimationClip>();
        clip->setName(std::move(name));
        clip->wrapMode = mode;
        // The arguments are start time, start value, end time and end value, so at 0.5 s this
        // curve gives 0.5 and the next one gives 1.
        clip->SetCurve("", "localPosition.x", Curve::Linear(0, 0, 1, 1));
        clip->SetCurve("Arm/Hand", "localPosition.y", Curve::Linear(0, 0, 1, 2));
        return clip;
    }

    /// Set up as a template would be, before it is enabled.
    Ref<Animation> AnimationWith(Ref<AnimationClip> clip) {
        // Adding the component while the object is inactive lets `clip` be set before the
        // component is enabled, so the clip starts without a call to `Play`.
        object->SetActive(false);
        const Ref<Animation> animation = object->AddComponent<Animation>();
        animation->clip = clip;
        object->SetActive(true);
        return animation;
    }

    float x() const { return object->transform()->localPosition().x; }

    Ref<SceneObject> object;
};

/// A component with members that clips may drive, counting the calls of its hook.
class Dial : public Behaviour {
public:
    float level = 0;
    Color tint = Color::kWhite;
    int32_t notch = 0;
    std::string label;
    int32_t applied = 0;
    /// What `level` and `tint` were when the hook last ran.
    float appliedLevel = -1;
    Color appliedTint;

    // Copies the members as they are at the time of the call, which shows whether they were
    // written before the hook ran.
    void OnAnimationApplied() {
        ++applied;
        appliedLevel = level;
        appliedTint = tint;
    }
};

void RegisterDial() {
    // More than one test calls this function. The initializer of a local static runs in the first
    // call only, so the module and type are registered once per process.
    static const bool once = [] {
        Module& module = Module::Create("animated_members_test");
        // `applied` gets a getter but no setter, which makes it the read-only member that
        // `SetCurve` has to refuse.
        RegisterClass<Dial, Behaviour>(module, "test.Dial")
            .Field("level", &Dial::level)
            .Field("tint", &Dial::tint)
            .Field("notch", &Dial::notch)
            .Field("label", &Dial::label)
            .Property("applied", [](const Dial& dial) { return dial.applied; })
            .Method("OnAnimationApplied", &Dial::OnAnimationApplied);
        return true;
    }();
    (void)once;
}

TEST_F(ClipAnimation, ClipsDriveRegisteredMembersOfComponentsAndCallTheirHookOncePerFrame) {
    RegisterDial();
    const Ref<SceneObject> hand = SceneObject::Create("Hand", object->transform());
    const Ref<Dial> dial = hand->AddComponent<Dial>();
    // Four different parts, so a curve on `tint.a` that disturbed another part would be noticed.
    dial->tint = Color(0.25f, 0.5f, 0.75f, 1);
    const Ref<AnimationClip> clip = Create<AnimationClip>();
    clip->SetCurve("Hand", "test.Dial", "level", Curve::Linear(0, 0, 1, 2));
    clip->SetCurve("Hand", "test.Dial", "tint.a", Curve::Linear(0, 1, 1, 0));
    clip->SetCurve("Hand", "test.Dial", "notch", Curve::Linear(0, 0, 1, 10));
    clip->SetCurve("", "localPosition.x", Curve::Linear(0, 0, 1, 1));
    AnimationWith(clip);
    // At 0.5 s the curves give level 2 * 0.5 = 1, alpha 1 - 0.5 = 0.5, notch 10 * 0.5 = 5 and x
    // 0.5.
    RunFrames(32, kFrame);  // half a second
    EXPECT_FLOAT_EQ(dial->level, 1);
    EXPECT_EQ(dial->tint, Color(0.25f, 0.5f, 0.75f, 0.5f)) << "the parts no curve names keep their values";
    EXPECT_EQ(dial->notch, 5);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    EXPECT_EQ(dial->applied, 32) << "once a frame, for all three members";
    EXPECT_FLOAT_EQ(dial->appliedLevel, 1) << "after the members were written";
    EXPECT_EQ(dial->appliedTint, dial->tint);

    // An object without the component is skipped, as a path that leads nowhere is.
    SceneObject::Create("Bare", object->transform());
    // The clip is changed while it plays. The count below rises by one for the one frame, so the
    // curve to "Bare" adds no call and does not stop the others.
    clip->SetCurve("Bare", "test.Dial", "level", Curve::Linear(0, 0, 1, 2));
    RunFrames(1, kFrame);
    EXPECT_EQ(dial->applied, 33);
}

TEST_F(ClipAnimation, OnlyWritableNumbersOfRegisteredComponentsCanBeAnimated) {
    RegisterDial();
    const Ref<AnimationClip> clip = Create<AnimationClip>();
    const Curve curve = Curve::Linear(0, 0, 1, 1);
    for (const auto& [type, member] :
         std::vector<std::pair<std::string, std::string>>{{"test.Nowhere", "level"},  // no such type
                                                          {"platform.Color", "r"},    // no component
                                                          {"test.Dial", "speed"},     // no such member
                                                          {"test.Dial", "applied"},   // read-only
                                                          {"test.Dial", "label"},     // no number
                                                          {"test.Dial", "tint"},      // a record, not one of its parts
                                                          {"test.Dial", "tint.q"},    // no such part
                                                          {"test.Dial", "level.x"}}) {  // a number has no parts
        EXPECT_THROW(clip->SetCurve("", type, member, curve), ArgumentError) << type << " " << member;
    }
    // `setCurves` takes finished entries and so goes round `SetCurve`; it has to make the same
    // checks itself.
    ClipCurve stored;
    stored.type = "test.Dial";
    stored.member = "applied";
    stored.curve = curve;
    EXPECT_THROW(clip->setCurves({stored}), ArgumentError) << "stored curves are checked too";
    // None of the refused calls may leave a curve behind, not even in part.
    EXPECT_TRUE(clip->curves().empty());
    // Naming the transform as a component type ends in the same channel as the short form without
    // a type.
    clip->SetCurve("", "platform.Transform", "localScale.y", curve);
    ASSERT_EQ(clip->curves().size(), 1u);
    EXPECT_EQ(clip->curves()[0].channel, TransformChannel::ScaleY) << "the transform's own members";
}

TEST_F(ClipAnimation, PoseIsWrittenBetweenUpdateAndLateUpdate) {
    const Ref<PoseWatcher> watcher = object->AddComponent<PoseWatcher>();
    const Ref<Animation> animation = AnimationWith(Slide("slide"));
    RunFrames(3, kFrame);
    // `Update` sees the pose of the frame before, and `LateUpdate` the one just written: in the
    // first frame 0 and then 1/64.
    EXPECT_THAT(watcher->inUpdate, testing::ElementsAre(0, 1 / 64.0f, 2 / 64.0f));
    EXPECT_THAT(watcher->inLateUpdate, testing::ElementsAre(1 / 64.0f, 2 / 64.0f, 3 / 64.0f));
    EXPECT_TRUE(animation->IsPlaying("slide"));
}

TEST_F(ClipAnimation, ChildrenAreReachedByPathAndMissingOnesAreSkipped) {
    const Ref<SceneObject> arm = SceneObject::Create("Arm", object->transform());
    const Ref<SceneObject> hand = SceneObject::Create("Hand", arm->transform());
    // Sampling needs no `Animation` component and no frame; the pose is there when the call
    // returns. The hand's y is 2 * 0.5 = 1.
    Slide("slide")->SampleAnimation(object, 0.5f);
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().y, 1);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    // Destroying the arm takes the hand with it, so the path "Arm/Hand" leads nowhere, yet the
    // curve for x must still be applied.
    DestroyImmediate(arm);
    Slide("slide")->SampleAnimation(object, 0.25f);
    EXPECT_FLOAT_EQ(x(), 0.25f);
}

TEST_F(ClipAnimation, EachWrapModeEndsItsOwnWay) {
    struct Case {
        AnimationWrapMode mode;
        float xAfter1_25s;
        bool playing;
        float normalizedTime;
    };
    // After 1.25 s of a one-second clip, Loop is at 0.25 and PingPong on its way back at 1 - 0.25
    // = 0.75. ClampForever holds 1 while its time runs on. Default and Once stop and rewind to 0
    // but leave x at 1.
    for (const Case& c :
         {Case{AnimationWrapMode::Default, 1, false, 0}, Case{AnimationWrapMode::Once, 1, false, 0},
          Case{AnimationWrapMode::Loop, 0.25f, true, 1.25f}, Case{AnimationWrapMode::PingPong, 0.75f, true, 1.25f},
          Case{AnimationWrapMode::ClampForever, 1, true, 1.25f}}) {
        const Ref<SceneObject> mover = SceneObject::Create("Wrapped");
        const Ref<Animation> animation = mover->AddComponent<Animation>();
        animation->clip = Slide("slide", c.mode);
        // The clip was set after the component was added, without the inactive phase of
        // `AnimationWith`, so playing is asked for explicitly.
        animation->Play();
        RunFrames(80, kFrame);
        const auto state = animation->GetState("slide");
        // Adds the mode to a failure message, since all cases share the same lines.
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_FLOAT_EQ(mover->transform()->localPosition().x, c.xAfter1_25s);
        EXPECT_EQ(animation->isPlaying(), c.playing);
        EXPECT_FLOAT_EQ(state->normalizedTime(), c.normalizedTime);
        DestroyImmediate(mover);
    }
}

TEST_F(ClipAnimation, PlayStopsTheOthersOfItsLayerOrAll) {
    const Ref<Animation> animation = AnimationWith(Slide("walk"));
    animation->playAutomatically = false;
    animation->AddClip(Slide("run"), "run");
    animation->AddClip(Slide("wave"), "wave");
    animation->GetState("wave")->layer = 1;
    // The component's own `clip` counts along with the two that were added.
    ASSERT_EQ(animation->GetClipCount(), 3);

    EXPECT_TRUE(animation->Play("walk"));
    EXPECT_TRUE(animation->Play("wave"));
    // "run" shares layer 0 with "walk" and stops it; "wave" is on layer 1 and plays on until
    // `StopAll` below.
    EXPECT_TRUE(animation->Play("run"));
    EXPECT_FALSE(animation->IsPlaying("walk"));
    EXPECT_TRUE(animation->IsPlaying("wave"));
    EXPECT_TRUE(animation->Play("walk", PlayMode::StopAll));
    EXPECT_FALSE(animation->IsPlaying("wave"));
    // An unknown name is reported by the result, not by an exception.
    EXPECT_FALSE(animation->Play("fly"));

    animation->RemoveClip("run");
    EXPECT_EQ(animation->GetState("run"), nullptr);
    // A clip can be removed by name or by reference; only "wave" is left.
    animation->RemoveClip(animation->clip);
    EXPECT_EQ(animation->GetClipCount(), 1);
}

TEST_F(ClipAnimation, StopKeepsThePoseAndRewindsAndSampleShowsAtOnce) {
    const Ref<Animation> animation = AnimationWith(Slide("slide"));
    RunFrames(16, kFrame);
    animation->Stop();
    // Frames after `Stop` must not write: x stays at the 16/64 = 0.25 it had reached, although the
    // state's time is back at 0.
    RunFrames(4, kFrame);
    EXPECT_FLOAT_EQ(x(), 0.25f);
    EXPECT_FLOAT_EQ(animation->GetState("slide")->time, 0);

    animation->Play();
    animation->GetState("slide")->setNormalizedTime(0.5f);
    // Setting the time does not move the object by itself; `Sample` writes the pose without
    // waiting for a frame.
    animation->Sample();
    EXPECT_FLOAT_EQ(x(), 0.5f);
    // A negative speed runs backwards: 0.5 - 16/64 = 0.25.
    animation->GetState("slide")->speed = -1;
    RunFrames(16, kFrame);
    EXPECT_FLOAT_EQ(x(), 0.25f);
}

TEST_F(ClipAnimation, TheComponentsWrapModeOverridesTheClips) {
    const Ref<Animation> animation = AnimationWith(Slide("loop", AnimationWrapMode::Loop));
    animation->AddClip(Slide("also", AnimationWrapMode::Loop), "also");
    // The setter reaches states that already exist, so "also" changes from Loop to Once.
    animation->setWrapMode(AnimationWrapMode::Once);
    EXPECT_EQ(animation->GetState("also")->wrapMode, AnimationWrapMode::Once);
    animation->Play();
    // 70 frames are about 1.09 s. Had the clip's Loop won, x would be near 0.09 instead of 1.
    RunFrames(70, kFrame);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(x(), 1);
}

TEST_F(ClipAnimation, ADisabledComponentWritesNothing) {
    const Ref<Animation> animation = AnimationWith(Slide("slide"));
    RunFrames(1, kFrame);
    animation->setEnabled(false);
    RunFrames(8, kFrame);
    EXPECT_FLOAT_EQ(x(), 1 / 64.0f);
}

TEST_F(ClipAnimation, OnlyTransformMembersCanBeAnimated) {
    EXPECT_EQ(support::ErrorOf([] { Create<AnimationClip>()->SetCurve("", "color.r", Curve()); }),
              "A clip cannot animate \"color.r\"");
    const Ref<AnimationClip> clip = Create<AnimationClip>();
    clip->SetCurve("", "localEulerAngles.y", Curve::Linear(0, 0, 2, 90));
    clip->SetCurve("", "localScale.z", Curve::Linear(0, 1, 1, 3));
    // The length comes from the curve that ends last, here 2 s against 1 s.
    EXPECT_FLOAT_EQ(clip->length(), 2);
    // After one second the turn is halfway, 90 / 2 = 45 degrees, while the scale has reached its
    // last key.
    clip->SampleAnimation(object, 1);
    EXPECT_NEAR(object->transform()->localEulerAngles().y, 45, 1e-3);
    EXPECT_FLOAT_EQ(object->transform()->localScale().z, 3);
    // Setting an empty curve removes the one stored for that path and member.
    clip->SetCurve("", "localScale.z", Curve());
    EXPECT_EQ(clip->curves().size(), 1u);
}

}  // namespace
}  // namespace platform
