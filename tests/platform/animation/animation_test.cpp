#include "platform/animation/animation.h"

#include <gmock/gmock.h>

#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"

namespace platform {
namespace {

using support::RunFrames;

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
        clip->SetCurve("", "localPosition.x", Curve::Linear(0, 0, 1, 1));
        clip->SetCurve("Arm/Hand", "localPosition.y", Curve::Linear(0, 0, 1, 2));
        return clip;
    }

    /// Set up as a template would be, before it is enabled.
    Ref<Animation> AnimationWith(Ref<AnimationClip> clip) {
        object->SetActive(false);
        const Ref<Animation> animation = object->AddComponent<Animation>();
        animation->clip = clip;
        object->SetActive(true);
        return animation;
    }

    float x() const { return object->transform()->localPosition().x; }

    Ref<SceneObject> object;
};

TEST_F(ClipAnimation, PoseIsWrittenBetweenUpdateAndLateUpdate) {
    const Ref<PoseWatcher> watcher = object->AddComponent<PoseWatcher>();
    const Ref<Animation> animation = AnimationWith(Slide("slide"));
    RunFrames(3, kFrame);
    EXPECT_THAT(watcher->inUpdate, testing::ElementsAre(0, 1 / 64.0f, 2 / 64.0f));
    EXPECT_THAT(watcher->inLateUpdate, testing::ElementsAre(1 / 64.0f, 2 / 64.0f, 3 / 64.0f));
    EXPECT_TRUE(animation->IsPlaying("slide"));
}

TEST_F(ClipAnimation, ChildrenAreReachedByPathAndMissingOnesAreSkipped) {
    const Ref<SceneObject> arm = SceneObject::Create("Arm", object->transform());
    const Ref<SceneObject> hand = SceneObject::Create("Hand", arm->transform());
    Slide("slide")->SampleAnimation(object, 0.5f);
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().y, 1);
    EXPECT_FLOAT_EQ(x(), 0.5f);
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
    for (const Case& c :
         {Case{AnimationWrapMode::Default, 1, false, 0}, Case{AnimationWrapMode::Once, 1, false, 0},
          Case{AnimationWrapMode::Loop, 0.25f, true, 1.25f}, Case{AnimationWrapMode::PingPong, 0.75f, true, 1.25f},
          Case{AnimationWrapMode::ClampForever, 1, true, 1.25f}}) {
        const Ref<SceneObject> mover = SceneObject::Create("Wrapped");
        const Ref<Animation> animation = mover->AddComponent<Animation>();
        animation->clip = Slide("slide", c.mode);
        animation->Play();
        RunFrames(80, kFrame);
        const auto state = animation->GetState("slide");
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
    ASSERT_EQ(animation->GetClipCount(), 3);

    EXPECT_TRUE(animation->Play("walk"));
    EXPECT_TRUE(animation->Play("wave"));
    EXPECT_TRUE(animation->Play("run"));
    EXPECT_FALSE(animation->IsPlaying("walk"));
    EXPECT_TRUE(animation->IsPlaying("wave"));
    EXPECT_TRUE(animation->Play("walk", PlayMode::StopAll));
    EXPECT_FALSE(animation->IsPlaying("wave"));
    EXPECT_FALSE(animation->Play("fly"));

    animation->RemoveClip("run");
    EXPECT_EQ(animation->GetState("run"), nullptr);
    animation->RemoveClip(animation->clip);
    EXPECT_EQ(animation->GetClipCount(), 1);
}

TEST_F(ClipAnimation, StopKeepsThePoseAndRewindsAndSampleShowsAtOnce) {
    const Ref<Animation> animation = AnimationWith(Slide("slide"));
    RunFrames(16, kFrame);
    animation->Stop();
    RunFrames(4, kFrame);
    EXPECT_FLOAT_EQ(x(), 0.25f);
    EXPECT_FLOAT_EQ(animation->GetState("slide")->time, 0);

    animation->Play();
    animation->GetState("slide")->setNormalizedTime(0.5f);
    animation->Sample();
    EXPECT_FLOAT_EQ(x(), 0.5f);
    animation->GetState("slide")->speed = -1;
    RunFrames(16, kFrame);
    EXPECT_FLOAT_EQ(x(), 0.25f);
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
    EXPECT_FLOAT_EQ(clip->length(), 2);
    clip->SampleAnimation(object, 1);
    EXPECT_NEAR(object->transform()->localEulerAngles().y, 45, 1e-3);
    EXPECT_FLOAT_EQ(object->transform()->localScale().z, 3);
    clip->SetCurve("", "localScale.z", Curve());
    EXPECT_EQ(clip->curves().size(), 1u);
}

}  // namespace
}  // namespace platform
