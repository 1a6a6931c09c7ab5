/*
 * Exercises the helper functions that create ready-made tweens for transforms, rectangles,
 * materials and components. A helper reads the target's present value when it is called and uses
 * it as the start, or as the end for the From variants; the tween then waits for Play. The tests
 * advance time in quarter seconds, and as the default duration is one second, two ticks bring a
 * tween halfway. The rest covers the errors for unusable targets and the case of a target
 * destroyed while its tween runs.
 */
#include "framework/runtime/tween/tween_extensions.h"

#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "tests/framework/runtime/tween/tween_fixture.h"

namespace keln {
namespace {

using Points = std::vector<Vector3>;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenExtensionsTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        target = SceneObject::Create("target")->transform();
        target->setPosition({1, 2, 3});
    }

    template <class Tween>
    void Run(Tween& tween, int ticks) {
        tween.Play();
        for (int tick = 0; tick < ticks; ++tick) Tick();
    }

    Ref<Transform> target;
};

TEST_F(TweenExtensionsTest, APositionTweenStartsAndEndsWhereTheTargetIs) {
    auto still = Keep(TweenTransformExtentions::TweenPosition(target, false));
    EXPECT_EQ(still->duration, 1);
    EXPECT_TRUE(still->autoCleanUp);
    // Creating the tween does not start it. Start and end are both the present position, so
    // playing it as it is moves nothing.
    EXPECT_NE(still->state(), TweenState::PLAYING);
    Run(*still, 2);
    EXPECT_EQ(target->position(), Vector3(1, 2, 3));

    auto to = Keep(TweenTransformExtentions::TweenMoveTo(target, {5, 2, 3}));
    Run(*to, 2);
    // Halfway from 1 to 5. The From tween below takes this position as its end, so it depends on
    // this step having run.
    EXPECT_EQ(target->position(), Vector3(3, 2, 3));
    auto from = Keep(TweenComponentExtensions::TweenMoveFrom(target, {1, 2, 7}, true));
    EXPECT_EQ(from->endValue, Vector3(3, 2, 3));
    EXPECT_EQ(from->startValue, Vector3(1, 2, 7));
}

TEST_F(TweenExtensionsTest, RotationTakesTheShortArcUnlessToldOtherwise) {
    for (const bool shortest : {true, false}) {
        target->setEulerAngles({0, 350, 0});
        auto turn = Keep(TweenTransformExtentions::TweenRotateTo(target, {0, 10, 0}, shortest));
        Run(*turn, 1);
        // A quarter of the way: 5 degrees up through 360, or 85 down.
        EXPECT_NEAR(turn->currentValue().y, shortest ? 355 : 265, 1e-3) << shortest;
        // Otherwise the first turn would go on writing the rotation while the second round is
        // measured.
        turn->Stop();
    }
    target->setEulerAngles({0, 40, 0});
    auto from = Keep(TweenComponentExtensions::TweenRotateFrom(target, {0, 10, 0}));
    EXPECT_EQ(from->startValue, Vector3(0, 10, 0));
    // The present rotation becomes the end, and the angle given is where the turn starts.
    EXPECT_NEAR(from->endValue.y, 40, 1e-3);
}

TEST_F(TweenExtensionsTest, APathMovesAtEvenSpeedAndLooksAlongItsSteps) {
    const auto path = std::make_shared<const Points>(Points{{0, 0, 0}, {1, 0, 0}, {1, 0, 3}});
    auto walk = Keep(TweenTransformExtentions::TweenPath(target, path, EasePathType::LINE, true));
    // The ends come from the path's first and last point, not from where the target stands.
    EXPECT_EQ(walk->startValue, Vector3(0, 0, 0));
    EXPECT_EQ(walk->endValue, Vector3(1, 0, 3));
    Run(*walk, 1);
    // The path is 1 + 3 long, so a quarter second covers one unit: the first tick ends on the
    // corner and the second one unit beyond it. With equal time per segment the target would only
    // be halfway to the corner.
    ExpectNear(target->position(), {1, 0, 0});
    Tick();
    ExpectNear(target->position(), {1, 0, 1});
    // The last step went from (1, 0, 0) to (1, 0, 1), and the target faces along it.
    ExpectNear(target->forward(), {0, 0, 1});

    // A step of no length keeps the rotation it had.
    walk->Stop();
    const Quaternion before = target->rotation();
    // The single point is where the target already stands, so the tick makes a step of zero
    // length, which has no direction to look along.
    auto still = Keep(TweenTransformExtentions::TweenPath(target, std::make_shared<const Points>(Points{{1, 0, 1}}),
                                                          EasePathType::CATMULLROM, true));
    Run(*still, 1);
    EXPECT_EQ(target->rotation(), before);

    // No list and an empty list are told apart by the type of the error, and both are refused when
    // the tween is made.
    EXPECT_THROW(TweenTransformExtentions::TweenPath(target, nullptr), MissingObjectError);
    EXPECT_THROW(TweenTransformExtentions::TweenPath(target, std::make_shared<const Points>()), ArgumentError);
}

TEST_F(TweenExtensionsTest, ARectangleShakesAndWalksOnlyInItsPlane) {
    const Ref<RectTransform> rect = RectTransform::Create("panel");
    rect->setLocalPosition({0, 0, 7});
    auto shake = TweenRectTransformExtentions::ShakePosition(rect);
    EXPECT_EQ(shake->magnitude, 0.1f);
    EXPECT_EQ(shake->speed, 10);
    Run(*shake, 2);
    EXPECT_EQ(rect->localPosition().z, 7);
    // Where the shake has got to is not predicted; it is enough that the panel has moved within
    // its plane while its depth stayed.
    EXPECT_NE(rect->anchoredPosition(), Vector2(0, 0));

    // The points lie at a depth of 50, which must not reach the panel: only x and y are used, and
    // halfway along x is 2.
    const auto path = std::make_shared<const Points>(Points{{0, 0, 50}, {4, 0, 50}});
    auto walk = Keep(TweenRectTransformExtentions::TweenPath(rect, path));
    Run(*walk, 2);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(2, 0));
    EXPECT_EQ(rect->localPosition().z, 7);
}

TEST_F(TweenExtensionsTest, AnAlphaTweenLeavesTheColourToOthers) {
    const Ref<MeshRenderer> renderer = target->sceneObject()->AddComponent<MeshRenderer>();
    // A copy, so that the colours set here do not end up in the built-in material.
    renderer->setSharedMaterial(Create<Material>(BuiltInShaders::UiMaterial()));
    renderer->material()->setColor({1, 1, 1, 1});
    auto fade = Keep(TweenComponentExtensions::TweenAlpha(renderer));
    fade->SetEndValue(0).Play();
    Tick();
    const Ref<Material> material = renderer->material();
    // Stands for other code that changes the colour during the fade. It writes back the present
    // alpha so as not to disturb the tween.
    material->setColor(Color(0.2f, 0.3f, 0.4f, material->color().a));
    Tick();
    // The new red, green and blue survive the second tick, so the tween puts its alpha into the
    // colour it finds instead of writing back one it remembered.
    EXPECT_EQ(material->color(), Color(0.2f, 0.3f, 0.4f, 0.5f));

    auto tint = Keep(TweenMaterialExtensions::TweenColor(material));
    EXPECT_EQ(tint->startValue, Color(0.2f, 0.3f, 0.4f, 0.5f));
    tint->SetEndValue({1, 1, 1, 1}).SetEaseType(EaseType::BackEaseOut);
    // The fade has time left and would go on writing the alpha that the tint now animates.
    fade->Stop();
    Run(*tint, 2);
    // Halfway the easing overshoots its end, which a colour does not follow.
    EXPECT_EQ(material->color(), Color(1, 1, 1, 1));
}

TEST_F(TweenExtensionsTest, AComponentNeedsARendererWithAMaterial) {
    try {
        // The target has no renderer yet. Adding one without a material below gets past this check
        // and on to the next.
        TweenComponentExtensions::TweenAlpha(target);
        ADD_FAILURE();
    } catch (const MissingObjectError& error) {
        EXPECT_STREQ(error.what(), "Component does not have a Renderer assigned");
    }
    const Ref<MeshRenderer> renderer = target->sceneObject()->AddComponent<MeshRenderer>();
    try {
        TweenComponentExtensions::TweenColor(renderer);
        ADD_FAILURE();
    } catch (const MissingObjectError& error) {
        EXPECT_STREQ(error.what(), "Component does not have a Material assigned");
    }
}

TEST_F(TweenExtensionsTest, ATweenWhoseTargetIsGoneSkipsItsWriteAndLetsTheOthersRun) {
    auto doomed = Keep(TweenTransformExtentions::TweenScaleTo(target, {2, 2, 2}));
    const Ref<Transform> other = SceneObject::Create("other")->transform();
    auto lives = Keep(TweenComponentExtensions::TweencaleTo(other, {3, 3, 3}));
    doomed->Play();
    lives->Play();
    // Both tweens are playing when the first one's target goes. An exception from its write could
    // keep the second from being ticked.
    DestroyImmediate(target->sceneObject());
    Tick();
    Tick();
    // Halfway from 1 to 3 after two ticks, so the surviving tween did not miss one.
    EXPECT_EQ(other->localScale(), Vector3(2, 2, 2));
}

}  // namespace
}  // namespace keln
