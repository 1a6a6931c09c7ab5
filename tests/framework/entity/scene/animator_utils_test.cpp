/*
 * Checks the helpers that push parameters, states and speeds into an Animator, either directly or
 * through one found beneath a named bone. The fixture builds one controller, with a parameter of
 * each of four types and a base layer holding "idle" and "run", and MakeAnimator gives it to the
 * animators it creates. Errors and warnings are checked through the fixture's log, so a call that
 * should do nothing can also be shown to be quiet.
 */
#include "framework/entity/scene/animator_utils.h"

#include "platform/core/error.h"
#include "tests/framework/entity/scene/scene_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class AnimatorUtilsTest : public SceneTest {
protected:
    AnimatorUtilsTest() {
        controller = Create<AnimatorController>();
        for (const auto& [name, type] :
             {std::pair{"speed", AnimatorParameterType::Float}, std::pair{"count", AnimatorParameterType::Int},
              std::pair{"grounded", AnimatorParameterType::Bool}, std::pair{"jump", AnimatorParameterType::Trigger}}) {
            AnimatorParameter parameter;
            parameter.name = name;
            parameter.type = type;
            controller->parameters.push_back(parameter);
        }
        AnimatorLayer layer;
        layer.name = "base";
        // The order matters: "idle" comes first and is the state that RewindAux is expected to
        // return to.
        for (const char* name : {"idle", "run"}) {
            AnimatorState state;
            state.name = name;
            layer.states.push_back(state);
        }
        controller->layers = {layer};
    }

    // With no parent given the object stands at the root of the scene. The controller is assigned
    // here because SetParameter logs an error for an animator without one.
    Ref<Animator> MakeAnimator(const std::string& name, Ref<Transform> parent = {}) {
        const Ref<Animator> animator = SceneObject::Create(name, parent)->AddComponent<Animator>();
        animator->runtimeAnimatorController = controller;
        return animator;
    }

    Ref<AnimatorController> controller;
};

TEST_F(AnimatorUtilsTest, ParametersArePushedByTypeWithIntsTruncatedAndBoolsTrueForOneOnly) {
    const Ref<Animator> animator = MakeAnimator("hero");
    // The third argument is the type code: in these calls 1 writes a float, 3 an int and 4 a bool.
    AnimatorUtils::SetParameter(animator, "speed", 1, 2.5f);
    AnimatorUtils::SetParameter(animator, "count", 3, 2.7f);
    AnimatorUtils::SetParameter(animator, "grounded", 4, 1);
    EXPECT_EQ(animator->GetFloat("speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("count"), 2);
    EXPECT_TRUE(animator->GetBool("grounded"));
    // A bool is true for exactly 1, not for any non-zero value, so 0.5 turns "grounded" off again.
    AnimatorUtils::SetParameter(animator, Animator::StringToHash("grounded"), 4, 0.5f);
    EXPECT_FALSE(animator->GetBool("grounded"));
    // Truncation goes toward zero: -7.9 becomes -7, where rounding down would give -8.
    AnimatorUtils::SetParameter(animator, Animator::StringToHash("count"), -7.9f);  // by its own type
    EXPECT_EQ(animator->GetInteger("count"), -7);
    // A hash that matches no parameter is passed over without an exception.
    AnimatorUtils::SetParameter(animator, Animator::StringToHash("missing"), 3.0f);
    // Converting NaN to an integer is undefined in C++, so the helper has to settle on a value
    // itself; 0 replaces the -7 written before.
    AnimatorUtils::SetParameter(animator, "count", 3, std::nanf(""));
    EXPECT_EQ(animator->GetInteger("count"), 0);
    // Code 2 is rejected with an exception even though "speed" exists, unlike an unknown
    // parameter, which is ignored.
    EXPECT_THROW(AnimatorUtils::SetParameter(animator, "speed", 2, 1), ArgumentOutOfRangeError);
}

TEST_F(AnimatorUtilsTest, DisabledAnimatorsAndHashZeroAreLeftAloneAndAMissingControllerIsLogged) {
    const Ref<Animator> animator = MakeAnimator("hero");
    animator->setEnabled(false);
    AnimatorUtils::SetParameter(animator, "speed", 1, 3);
    EXPECT_EQ(animator->GetFloat("speed"), 0);
    // The dropped value does not appear once the animator is enabled again. Being enabled also
    // leaves the zero hash as the only reason for the next write to be ignored.
    animator->setEnabled(true);
    AnimatorUtils::SetParameter(animator, 0, 1, 3);
    EXPECT_EQ(animator->GetFloat("speed"), 0);
    AnimatorUtils::SetParameter(Ref<Animator>(), "speed", 1, 3);

    animator->runtimeAnimatorController = nullptr;
    AnimatorUtils::SetParameter(animator, "speed", 99, 3);  // reported before the type is looked at
    // Exactly one message is expected, so the disabled animator, the zero hash and the empty
    // reference must have logged no error.
    EXPECT_THAT(log.messages(LogType::Error), ElementsAre(HasSubstr("hero has not runtime contoller")));
}

TEST_F(AnimatorUtilsTest, PlayAnimatorPlaysOnlyStatesOfTheFirstLayer) {
    const Ref<Animator> animator = MakeAnimator("hero");
    AnimatorUtils::PlayAnimator(animator, "run");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("run"));
    // No layer has a state "fly", so "run" stays current and nothing is logged as a warning.
    AnimatorUtils::PlayAnimator(animator, "fly");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("run"));
    EXPECT_THAT(log.messages(LogType::Warning), testing::IsEmpty());
}

TEST_F(AnimatorUtilsTest, SetSpeedReachesTheWholeSubtreeOrOnlyTheFirstAnimator) {
    const Ref<Animator> top = MakeAnimator("hero");
    const Ref<Animator> below = MakeAnimator("cape", top->transform());
    AnimatorUtils::SetSpeed(top->transform(), 2);
    EXPECT_EQ(top->speed, 2);
    EXPECT_EQ(below->speed, 2);
    // With false the walk stops at the first animator found, so "cape" keeps the 2 it got from the
    // call before.
    AnimatorUtils::SetSpeed(top->transform(), 3, false);
    EXPECT_EQ(top->speed, 3);
    EXPECT_EQ(below->speed, 2);
    AnimatorUtils::SetSpeed(below, 0.5f);
    EXPECT_EQ(below->speed, 0.5f);
}

TEST_F(AnimatorUtilsTest, AuxOperationsFindTheAnimatorUnderTheNamedBone) {
    const Ref<SceneObject> hero = SceneObject::Create("hero");
    const Ref<Bone> other = SceneObject::Create("Hand_L", hero->transform())->AddComponent<Bone>();
    const Ref<Bone> hand = SceneObject::Create("Hand_R", hero->transform())->AddComponent<Bone>();
    // This animator sits under the bone created first, so a search that ignored the bone's name
    // would be likely to return it instead of "sword".
    MakeAnimator("sword_l", other->transform());
    const Ref<Animator> sword = MakeAnimator("sword", hand->transform());

    EXPECT_EQ(AnimatorUtils::FindAux(hero, "Hand_R"), sword);
    AnimatorUtils::PlayAuxAnimator(hero, "Hand_R", "run");
    EXPECT_TRUE(sword->GetCurrentAnimatorStateInfo(0).IsName("run"));
    AnimatorUtils::SetAuxParameter(hero, "Hand_R", "count", 3, 4);
    EXPECT_EQ(sword->GetInteger("count"), 4);
    // Rewinding resets both parameters and state: "count" goes from 4 to 0 and "run" gives way to
    // "idle".
    AnimatorUtils::RewindAux(hero, "Hand_R");
    EXPECT_EQ(sword->GetInteger("count"), 0);
    EXPECT_TRUE(sword->GetCurrentAnimatorStateInfo(0).IsName("idle"));

    EXPECT_FALSE(AnimatorUtils::FindAux(hero, "Foot"));
    // A missing bone and an empty object both make the call do nothing; the test passes as long as
    // neither throws.
    AnimatorUtils::PlayAuxAnimator(hero, "Foot", "run");
    AnimatorUtils::SetAuxParameter(Ref<SceneObject>(), "Hand_R", "count", 3, 4);
}

}  // namespace
}  // namespace keln
