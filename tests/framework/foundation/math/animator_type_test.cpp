/*
 * Checks that animator ids are hashes of their names, then drives the animation helpers on a real
 * scene object. The helpers under test are routines stepped by hand: Step returns true while there
 * is more to wait for, and between steps a test sets state times, runs frames or destroys the
 * component. The fixture supplies the object, its Animation and clips of a chosen length.
 */
#include "framework/foundation/math/animator_type.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/foundation/math/guid.h"
#include "platform/scene/scene_object.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

namespace AT = AnimatorType;
namespace AE = AnimationExtentsions;

/// The standard CRC-32, bit by bit, as a signed number.
int32_t Crc32(std::string_view text) {
    uint32_t crc = 0xFFFFFFFF;
    for (const char c : text) {
        // The cast stops a byte above 0x7F from being sign-extended, which would flip the upper 24
        // bits of the register.
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return static_cast<int32_t>(~crc);
}

TEST(AnimatorType, IdsAreTheCrcOfTheirNames) {
    AT::init();
    const AT::Ids& ids = AT::ids();
    EXPECT_EQ(ids.IsDead, Crc32("isDead"));
    EXPECT_EQ(AT::GetHash("isDead"), ids.IsDead);
    EXPECT_EQ(ids.TriggerHit, Crc32("Hit"));
    EXPECT_EQ(ids.HitBack, Crc32("Hitback"));
    EXPECT_EQ(ids.GroundMode, Crc32("groundMode"));
    // This id comes from the GUID hash of its name and not from the CRC.
    EXPECT_EQ(ids.HIT_GROUD_EVENT, GUID::GetHashCode("hit_ground_event"));
    // "123456789" is the customary check input for CRC-32 with this known result, so GetHash is
    // also tested without the helper above.
    EXPECT_EQ(AT::GetHash("123456789"), static_cast<int32_t>(0xCBF43926));

    EXPECT_TRUE(AT::IsMandatory(ids.Block));
    EXPECT_TRUE(AT::IsMandatory(ids.IsDead));
    for (const int32_t other : {ids.IsRunning, ids.AnimSpeed, ids.TriggerJump, 0}) EXPECT_FALSE(AT::IsMandatory(other));
    // A known id and an arbitrary 17 give the same placeholder, so a name cannot be got back from
    // an id here.
    EXPECT_EQ(AT::GetName(ids.IsDead), "<runtime_unknown>");
    EXPECT_EQ(AT::GetName(17), "<runtime_unknown>");
}

class ClipAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        support::StartDrivenPlatform();
        // A frame that takes in how far the clock moved since an earlier test's last frame, so that the test's own
        // frames are as long as it makes them.
        Engine::RunFrame();
        object = SceneObject::Create("hero");
        animation = object->AddComponent<Animation>();
        // With automatic play off, clips start when a test asks for it, and the state times it
        // sets by hand stay put.
        animation->playAutomatically = false;
    }

    static Ref<AnimationClip> Clip(std::string name, float length) {
        const Ref<AnimationClip> clip = Create<AnimationClip>();
        clip->setName(std::move(name));
        // Clips start out as not legacy, so the later checks of this flag show that PlayProcess
        // sets it.
        clip->legacy = false;
        // The last key of the curve gives the clip its length in seconds.
        clip->SetCurve("", "localPosition.x", Curve::Linear(0, 0, length, 1));
        return clip;
    }

    Ref<SceneObject> object;
    Ref<Animation> animation;
};

TEST_F(ClipAnimation, ClearAndNormalisedTime) {
    animation->AddClip(Clip("a", 1), "a");
    animation->AddClip(Clip("b", 2), "b");
    animation->Play("b");
    AE::SetNotmalizeTime(animation, 0.5f);
    // Half of a two-second clip is 1 second; "a" is not playing and keeps its time of 0.
    EXPECT_FLOAT_EQ(animation->GetState("b")->time, 1);
    EXPECT_EQ(animation->GetState("a")->time, 0);
    AE::Clear(animation);
    EXPECT_EQ(animation->GetClipCount(), 0);
    // Both helpers accept an empty reference and do nothing.
    AE::Clear({});
    AE::SetNotmalizeTime({}, 1);
}

TEST_F(ClipAnimation, PlayProcessWalksEveryStateOnce) {
    animation->clip = Clip("first", 1);
    animation->AddClip(animation->clip, "first");
    animation->AddClip(Clip("second", 1), "second");
    const std::shared_ptr<AnimationState> first = animation->GetState("first");
    const std::shared_ptr<AnimationState> second = animation->GetState("second");
    // A time other than 0 shows that the walk rewinds a state before playing it.
    first->time = 0.7f;

    Routine routine = AE::PlayProcess(animation, PlayMode::StopSameLayer);
    EXPECT_TRUE(routine.Step());
    EXPECT_TRUE(animation->clip->legacy);
    EXPECT_EQ(animation->wrapMode(), AnimationWrapMode::Once);
    EXPECT_EQ(first->time, 0);
    EXPECT_TRUE(first->enabled);
    // Below 0.1 the state has not started: the walk waits.
    first->setNormalizedTime(0.05f);
    EXPECT_TRUE(routine.Step());
    EXPECT_TRUE(routine.Step());
    // From 0.05 straight to the end counts as played.
    first->setNormalizedTime(0.999f);
    EXPECT_TRUE(routine.Step());
    // On to the second, which started and then wrapped back below 0.1.
    second->setNormalizedTime(0.5f);
    EXPECT_TRUE(routine.Step());
    second->setNormalizedTime(0.02f);
    // The drop from 0.5 to 0.02 counts as the end of the second state, and with no third one the
    // routine is over.
    EXPECT_FALSE(routine.Step());
    // Finished states are left at their end, even the second, which was last set to 0.02.
    EXPECT_FLOAT_EQ(first->normalizedTime(), 1);
    EXPECT_FLOAT_EQ(second->normalizedTime(), 1);
}

TEST_F(ClipAnimation, PlayProcessEndsWhenTheComponentGoes) {
    animation->AddClip(Clip("only", 1), "only");
    Routine routine = AE::PlayProcess(animation, PlayMode::StopAll);
    EXPECT_TRUE(routine.Step());
    // The component goes while the routine is waiting, so the next Step has to notice that before
    // it uses the component again.
    DestroyImmediate(animation);
    EXPECT_FALSE(routine.Step());

    EXPECT_FALSE(AE::PlayProcess(Ref<Animation>(), PlayMode::StopAll).Step());
    EXPECT_FALSE(AE::PlayProcess(Ref<Animation>(), Clip("c", 1), PlayMode::StopAll).Step());
}

TEST_F(ClipAnimation, PlayProcessOfOneClipLeavesItAlone) {
    animation->AddClip(Clip("old", 1), "old");
    const Ref<AnimationClip> clip = Clip("swing", 0.25f);
    Routine routine = AE::PlayProcess(animation, clip, PlayMode::StopAll);
    EXPECT_TRUE(routine.Step());
    // The new clip replaces what was there: one clip is left and "old" has no state any more.
    EXPECT_EQ(animation->GetClipCount(), 1);
    EXPECT_EQ(animation->clip, clip);
    EXPECT_TRUE(clip->legacy);
    EXPECT_TRUE(animation->IsPlaying("swing"));
    EXPECT_EQ(animation->GetState("old"), nullptr);
    // The engine plays it out in a quarter of a second.
    int steps = 1;
    // A step and a frame alternate, since the routine waits for time that passes only in frames.
    // The limit of 100 turns a routine that never ends into a failure instead of a hang.
    while (routine.Step()) {
        support::RunFrames(1);
        ASSERT_LT(++steps, 100);
    }
    EXPECT_FALSE(animation->isPlaying());
    // A quarter of a second is 16 frames at 64 a second, so more than 10 steps shows that the clip
    // was really waited for.
    EXPECT_GT(steps, 10);
}

TEST_F(ClipAnimation, WaitTransitionDoneWaitsAFrameFirst) {
    const Ref<Animator> animator = object->AddComponent<Animator>();
    Routine idle = AE::WaitTransitionDone(animator, 0);
    // Nothing is blending, yet the first step waits, which gives a trigger set just before the
    // call a frame to start its blend.
    EXPECT_TRUE(idle.Step());
    EXPECT_FALSE(idle.Step());
    EXPECT_FALSE(AE::WaitTransitionDone({}, 0).Step());

    Routine orphaned = AE::WaitTransitionDone(animator, 0);
    DestroyImmediate(animator);
    EXPECT_FALSE(orphaned.Step());
}

TEST_F(ClipAnimation, WaitTransitionDoneWaitsOutABlend) {
    support::RunFrames(1);
    const Ref<Animator> animator = object->AddComponent<Animator>();
    const Ref<AnimatorController> controller = Create<AnimatorController>();
    controller->parameters.emplace_back();
    controller->parameters[0].name = "Jump";
    controller->parameters[0].type = AnimatorParameterType::Trigger;
    AnimatorLayer layer;
    layer.name = "Base";
    for (const char* name : {"Idle", "Jump"}) {
        AnimatorState state;
        state.name = name;
        state.clip = Clip(name, 1);
        state.loop = true;
        layer.states.push_back(state);
    }
    AnimatorTransition jump;
    jump.from = "Idle";
    jump.to = "Jump";
    jump.duration = 0.25f;
    // "Jump" names both a parameter and a state: the condition refers to the trigger, while from
    // and to refer to states.
    jump.conditions.push_back({"Jump", ConditionMode::If, 0});
    layer.transitions = {jump};
    // The layer is copied into the controller here, so its states and transitions have to be
    // complete by now.
    controller->layers = {layer};
    controller->Check();
    animator->runtimeAnimatorController = controller;
    // These frames let the animator settle in "Idle", the state that the transition leaves.
    support::RunFrames(2);
    animator->SetTrigger("Jump");
    support::RunFrames(2);
    // Without a running blend the loop below would end after its first wait and prove nothing.
    ASSERT_TRUE(animator->IsInTransition(0));

    Routine routine = AE::WaitTransitionDone(animator, 0);
    int steps = 0;
    while (routine.Step()) {
        ++steps;
        support::RunFrames(1);
        ASSERT_LT(steps, 100);
    }
    // The blend lasts 16 frames and two have gone, so about 14 remain; the bound of 12 leaves some
    // slack.
    EXPECT_FALSE(animator->IsInTransition(0));
    // A quarter of a second at 64 frames a second, less the two frames already blended.
    EXPECT_GE(steps, 12);
}

}  // namespace
}  // namespace keln
