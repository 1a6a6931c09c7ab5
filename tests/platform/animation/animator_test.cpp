/*
 * Runs a small state machine of two states and checks its parameters, transitions and blending.
 * The states hold x at 0 and at 8, so the object's x shows how far a blend has gone. The fixture
 * gives each test an animator with this controller; tests set parameters, step frames of 1/64 s
 * and then ask for the state and the position. Misuse is expected to end in a logged warning,
 * while a faulty controller makes `Check` throw.
 */
#include "platform/animation/animator.h"

#include <gmock/gmock.h>

#include "platform/core/error.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

using support::RunFrames;

constexpr double kFrame = 1.0 / 64;

Ref<AnimationClip> HoldX(float value) {
    const Ref<AnimationClip> clip = Create<AnimationClip>();
    // Two equal keys one second apart keep the value constant but give the clip a length, so
    // normalized time equals seconds played.
    clip->SetCurve("", "localPosition.x", Curve({{0, value}, {1, value}}));
    return clip;
}

AnimatorParameter Parameter(std::string name, AnimatorParameterType type) {
    AnimatorParameter parameter;
    parameter.name = std::move(name);
    parameter.type = type;
    return parameter;
}

AnimatorTransition Transition(std::string from, std::string to, float duration, std::string when = {}) {
    AnimatorTransition transition;
    transition.from = std::move(from);
    transition.to = std::move(to);
    transition.duration = duration;
    // An empty `when` leaves the transition without conditions instead of adding one on a nameless
    // parameter.
    if (!when.empty()) transition.conditions.push_back({std::move(when), ConditionMode::If, 0});
    return transition;
}

AnimatorState State(std::string name, Ref<AnimationClip> clip, bool loop) {
    AnimatorState state;
    state.name = std::move(name);
    state.clip = std::move(clip);
    state.loop = loop;
    return state;
}

/// Idle holds x at 0 and Jump at 8. A "Jump" trigger leads from Idle to Jump in a quarter of a second, and Jump goes
/// back to Idle by itself after one play; "isDead" leads there from any state.
Ref<AnimatorController> JumpController() {
    const Ref<AnimatorController> controller = Create<AnimatorController>();
    controller->parameters = {
        Parameter("Jump", AnimatorParameterType::Trigger), Parameter("speedMode", AnimatorParameterType::Int),
        Parameter("isDead", AnimatorParameterType::Bool), Parameter("animSpeed", AnimatorParameterType::Float)};
    // The indices follow the order of the list above: 1 is "speedMode" and 3 is "animSpeed".
    controller->parameters[1].defaultInt = 2;
    controller->parameters[3].defaultFloat = 1.5f;
    AnimatorLayer layer;
    layer.name = "Base";
    layer.states = {State("Idle", HoldX(0), true), State("Jump", HoldX(8), false)};
    // An empty `from` stands for any state, which is how "isDead" leads to Idle from wherever the
    // layer is.
    layer.transitions = {Transition("Idle", "Jump", 0.25f, "Jump"), Transition("Jump", "Idle", 0),
                         Transition("", "Idle", 0, "isDead")};
    // The way back from Jump has no condition, so the exit time is what makes it wait until the
    // clip has played.
    layer.transitions[1].hasExitTime = true;
    controller->layers = {layer};
    // Throws if a transition names a state or parameter that does not exist, so a mistake in this
    // setup shows here and not in a later test.
    controller->Check();
    return controller;
}

class AnimatorTest : public testing::Test {
protected:
    AnimatorTest() {
        support::StartDrivenPlatform();
        RunFrames(1);
        object = SceneObject::Create("Hero");
        animator = object->AddComponent<Animator>();
        animator->runtimeAnimatorController = JumpController();
    }

    float x() const { return object->transform()->localPosition().x; }

    Ref<SceneObject> object;
    Ref<Animator> animator;
};

TEST(AnimatorHash, IsTheCrc32OfTheNameAsASignedNumber) {
    // The check value of the standard CRC-32.
    EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int32_t>(0xCBF43926));
    EXPECT_EQ(Animator::StringToHash(""), 0);
    EXPECT_EQ(Parameter("isDead", AnimatorParameterType::Bool).nameHash(), Animator::StringToHash("isDead"));
}

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepTheirTypes) {
    const support::LogCapture log;
    EXPECT_EQ(animator->GetInteger("speedMode"), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat(Animator::StringToHash("animSpeed")), 1.5f);
    animator->SetBool(Animator::StringToHash("isDead"), true);
    EXPECT_TRUE(animator->GetBool("isDead"));
    // A setter of the wrong type, or for an unknown name, logs a warning and changes nothing:
    // "speedMode" is still 2 afterwards.
    animator->SetFloat("speedMode", 4);
    animator->SetInteger("missing", 1);
    EXPECT_EQ(animator->GetInteger("speedMode"), 2);
    EXPECT_THAT(log.messages(LogType::Warning),
                testing::ElementsAre(testing::HasSubstr("another type"), testing::HasSubstr("no parameter")));
    EXPECT_EQ(animator->parameterCount(), 4);
    EXPECT_EQ(animator->parameters()[1].type, AnimatorParameterType::Int);
}

TEST_F(AnimatorTest, ATriggerStartsABlendThatEndsInTheNextState) {
    RunFrames(2, kFrame);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(animator->IsInTransition(0));

    animator->SetTrigger("Jump");
    // The blend takes 0.25 s, which is 16 frames. After 8 of them each state weighs one half, so x
    // is 0.5 * 0 + 0.5 * 8 = 4.
    RunFrames(8, kFrame);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_FLOAT_EQ(x(), 4);

    // The other 8 frames finish the blend, and only now does Jump become the current state.
    RunFrames(8, kFrame);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_FLOAT_EQ(x(), 8);
    // The trigger was used up: once Jump has played, Idle stays.
    RunFrames(64, kFrame);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Had the trigger stayed set, Idle would be blending to Jump again by now, and x would have
    // left 0.
    RunFrames(8, kFrame);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(AnimatorTest, PlayMovesAtOnceAndEndsATransition) {
    animator->SetTrigger("Jump");
    // 4 of the 16 frames of the blend, so `Play` has a running transition to end.
    RunFrames(4, kFrame);
    ASSERT_TRUE(animator->IsInTransition(0));
    // Arguments are the state, the layer and the normalized time to start from. The change shows
    // without another frame.
    animator->Play("Jump", 0, 0.5f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Jump")));
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Fly")));
    // There is no layer 1; asking about it gives false and is no error.
    EXPECT_FALSE(animator->HasState(1, Animator::StringToHash("Jump")));

    const support::LogCapture log;
    animator->Play("Fly");
    EXPECT_THAT(log.messages(LogType::Warning), testing::ElementsAre(testing::HasSubstr("has no state")));
}

TEST_F(AnimatorTest, SpeedScalesTimeAndRebindStartsOver) {
    // Set before the first animated frame, so this is the pose that `Rebind` has to bring back.
    object->transform()->setLocalPosition({-3, 0, 0});
    animator->speed = 2;
    animator->Play("Jump", 0, 0);
    // 16 frames are 0.25 s, doubled by the speed to 0.5 of the one-second clip.
    RunFrames(16, kFrame);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    animator->SetBool("isDead", true);
    // Resets pose, parameters and state together: x returns from 8 to -3, "isDead" to its default,
    // and the layer to Idle.
    animator->Rebind();
    EXPECT_FLOAT_EQ(x(), -3);
    EXPECT_FALSE(animator->GetBool("isDead"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, WithoutAControllerItDoesNothing) {
    animator->runtimeAnimatorController = nullptr;
    RunFrames(2, kFrame);
    EXPECT_EQ(animator->layerCount(), 0);
    EXPECT_FALSE(animator->IsInTransition(0));
    // With no controller the state info is an empty one, so callers need not check for a
    // controller first.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).nameHash, 0);
}

TEST(AnimatorControllerCheck, NamesWhatIsMissing) {
    // This test does not use the fixture, so it has to start the platform itself.
    support::StartDrivenPlatform();
    const Ref<AnimatorController> controller = JumpController();
    controller->layers[0].transitions[0].to = "Fly";
    EXPECT_THROW(controller->Check(), FormatError);
    // The first fault is mended before the second is made, so the second throw can come only from
    // the parameter.
    controller->layers[0].transitions[0].to = "Jump";
    // Parameter names are case-sensitive: "jump" does not match "Jump".
    controller->layers[0].transitions[0].conditions[0].parameter = "jump";
    EXPECT_THROW(controller->Check(), FormatError);
}

}  // namespace
}  // namespace platform
