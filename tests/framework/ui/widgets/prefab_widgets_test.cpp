/*
 * Checks three widgets on a small scene: a star rating that passes its counts to a graphic made
 * from a prefab, a switch that shows one of a list of skins, and a colour group that tints the
 * renderers below it. The rating collects changes as pending flags, so its tests run a frame
 * before they read the graphic. Skins and tints take effect within the setter, and are read right
 * after it. Warnings are counted in the fixture's log, which adds up over a whole test.
 */
#include <fmt/format.h>

#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/ui/widgets/ui_color_group.h"
#include "framework/ui/widgets/ui_prefab_replace.h"
#include "framework/ui/widgets/ui_star.h"
#include "platform/animation/animation.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/reflect/module.h"
#include "platform/reflect/registration.h"
#include "tests/framework/ui/core/widget_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class StarGraphic final : public PStar_Dll {};
class Rating final : public UIStar_Dll {};
class Skins final : public UIPrefabReplace_Dll {};
class Tint final : public UIColorGroup_Dll {};

TEST_F(WidgetTest, AStarRatingHandsItsCountsToTheGraphicOfItsStyle) {
    // The module outlives the test, so the class is registered only if an earlier run in the same
    // process has not done it.
    if (!Module::Find("stars")) RegisterClass<StarGraphic, PStar_Dll>(Module::Create("stars"), "stars.StarGraphic");
    const Ref<SceneObject> style = SceneObject::CreateTemplate("StarStyle");
    RectTransform::Require(*style);
    style->AddComponent<StarGraphic>();
    const Ref<RectTransform> node = RectTransform::Create("rating", root);
    const Ref<Rating> rating = node->sceneObject()->AddComponent<Rating>();
    rating->prefab = style;
    rating->setMaxColumn(4);
    IValueField<int32_t, int32_t>& keyed = *rating;
    // The first argument is the number of active stars and the second the number of stars. Read
    // back through the same interface, the rating answers with the total of 5, while the graphic
    // further down answers with its 3 active ones.
    keyed.SetValue(3, 5);
    EXPECT_EQ(rating->numStars(), 5);
    EXPECT_EQ(rating->activeValue(), 3);
    EXPECT_EQ(keyed.GetValue(0), 5);
    Frame();

    const Ref<PStar_Dll> stars = rating->stars();
    ASSERT_TRUE(stars);
    EXPECT_EQ(stars->countStar(), 5);
    EXPECT_EQ(stars->countActive(), 3);
    EXPECT_EQ(stars->maxColumn(), 4);
    EXPECT_EQ((static_cast<IValueField<int32_t, int32_t>&>(*stars).GetValue(0)), 3)
        << "the graphic answers its actives";

    // With one argument only the active count changes, which marks data; a new number of stars
    // marks size instead.
    rating->SetValue(1);
    EXPECT_EQ(rating->pendingFlags(), kData);
    Frame();
    EXPECT_EQ(stars->countActive(), 1);
    // The frame before has emptied the queue, so an unqueued rating shows that setting the same
    // number asks for no work.
    rating->setNumStars(5);
    EXPECT_FALSE(rating->isQueued()) << "no change";
    rating->setNumStars(2);
    EXPECT_EQ(rating->pendingFlags(), kSize);
    Frame();
    EXPECT_EQ(stars->countStar(), 2);
    EXPECT_EQ(rating->GetValue(), 1);
}

class SkinSwitch : public WidgetTest {
protected:
    SkinSwitch() {
        for (const char* name : {"Red", "Blue"}) {
            const Ref<SceneObject> skin = SceneObject::CreateTemplate(name);
            // The templates sit away from the origin so that a test can see a shown skin being
            // moved to (0, 0).
            RectTransform::Require(*skin)->setAnchoredPosition({30, 40});
            skins.push_back(skin);
        }
        const Ref<RectTransform> node = RectTransform::Create("badge", root);
        // The node is inactive while the component is added, so the list is filled before the
        // first enabling shows a skin.
        node->sceneObject()->SetActive(false);
        widget = node->sceneObject()->AddComponent<Skins>();
        widget->skinList = skins;
    }

    // Looks the child up by name at each call, so it follows a swap, and gives an empty reference
    // when no skin is shown.
    Ref<SceneObject> content() const {
        const Ref<Transform> child = widget->transform()->Find("content");
        return child ? child->sceneObject() : Ref<SceneObject>();
    }

    std::vector<Ref<SceneObject>> skins;
    Ref<Skins> widget;
};

TEST_F(SkinSwitch, TheChosenSkinIsShownAsContentAndTheOneItReplacesIsGoneForGood) {
    widget->sceneObject()->SetActive(true);
    // No index has been set, so the first skin of the list is the one on show.
    const Ref<SceneObject> red = content();
    ASSERT_TRUE(red);
    EXPECT_EQ(red, widget->instance());
    EXPECT_TRUE(SceneObjectPool::IsSamePrefab(red, red));
    EXPECT_TRUE(red->activeSelf());
    EXPECT_EQ(red->hideFlags, static_cast<HideFlags>(SceneObjectUtils::DontSave));
    EXPECT_EQ(red->transform().As<RectTransform>()->anchoredPosition(), Vector2(0, 0));

    widget->SetValue(1);
    // The reference turns empty without a frame in between: the swap destroys the old skin inside
    // the setter.
    EXPECT_FALSE(red) << "destroyed at once";
    const Ref<SceneObject> blue = content();
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->GetComponent<SceneObjectPoolInfo>()->prefab(), skins[1]);

    // Going back to the first skin makes a new instance from its prefab, and the single child
    // shows that neither swap left its old skin behind.
    widget->SetValue(0);
    const Ref<SceneObject> again = content();
    ASSERT_TRUE(again);
    EXPECT_NE(again, red) << "the pool never hands the destroyed skin out again";
    EXPECT_FALSE(blue);
    EXPECT_EQ(widget->transform()->childCount(), 1);
    Frame();
    EXPECT_THAT(log.messages(LogType::Warning), IsEmpty());
}

TEST_F(SkinSwitch, AnIndexOutsideTheListShowsNothingAndWarnsOnce) {
    widget->sceneObject()->SetActive(true);
    // Having been enabled once, the widget is ready to swap; it is then switched off so that the
    // change below happens while it is inactive.
    widget->sceneObject()->SetActive(false);
    widget->setSkinIndex(2);  // swapped at once, though inactive
    EXPECT_FALSE(content());
    // The list holds indices 0 and 1. Setting 2 again and enabling the widget both meet the index
    // already in force, so the log keeps its one warning; the index itself is stored as given, not
    // clamped.
    widget->setSkinIndex(2);
    widget->sceneObject()->SetActive(true);
    Frame();
    EXPECT_THAT(log.messages(LogType::Warning),
                ElementsAre(HasSubstr(fmt::format("[Screen/badge]{}.skin is null", widget->ToString()))));
    EXPECT_EQ(widget->GetValue(), 2);

    // -1 is a new index, so it warns afresh and brings the log's total to 2.
    widget->setSkinIndex(-1);
    Frame();
    EXPECT_EQ(log.messages(LogType::Warning).size(), 2u);
}

class ColorGroups : public WidgetTest {
protected:
    Ref<CanvasRenderer> Renderer(const std::string& name, Ref<Transform> parent) {
        return RectTransform::Create(name, parent)->sceneObject()->AddComponent<CanvasRenderer>();
    }
};

// At 0.5 the group's own renderer gets the colour twice, 0.25, and the renderers below it three
// times, 0.125. A nested group receives the outer colour just once: with its own white, it and its
// image stand at 0.5.
TEST_F(ColorGroups, AGroupTintsItsSubtreeByItsColourCubedAndANestedGroupTakesOverItsOwn) {
    const Ref<CanvasRenderer> outerOwn = Renderer("outer", root);
    const Ref<Tint> outer = outerOwn->sceneObject()->AddComponent<Tint>();
    const Ref<CanvasRenderer> image = Renderer("image", outer->transform());
    // A node without a renderer passes the tint on to its children.
    const Ref<Transform> plain = RectTransform::Create("plain", outer->transform());
    const Ref<CanvasRenderer> deep = Renderer("deep", plain);
    const Ref<CanvasRenderer> innerOwn = Renderer("inner", outer->transform());
    const Ref<Tint> inner = innerOwn->sceneObject()->AddComponent<Tint>();
    const Ref<CanvasRenderer> innerImage = Renderer("innerImage", inner->transform());
    const Ref<CanvasRenderer> late = Renderer("late", root);

    // The whole tree is built before the colour is set, because setting it reaches only the
    // renderers that exist at that moment.
    outer->setColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(outer->multiColor(), Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_EQ(outerOwn->color, Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_EQ(image->color, Color(0.125f, 0.125f, 0.125f, 1));
    EXPECT_EQ(deep->color, Color(0.125f, 0.125f, 0.125f, 1));
    EXPECT_EQ(inner->multiColor(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(innerOwn->color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(innerImage->color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(late->color, Color::kWhite) << "outside the group";

    // Within 1e-10 of the colour: no update, so a renderer added since keeps its colour.
    const Ref<CanvasRenderer> added = Renderer("added", outer->transform());
    // Blue differs by about 1e-6, and the square of that, 1e-12, is what lies under the bound. The
    // animation hook below updates the group without asking whether the colour changed.
    outer->setColor({0.5f, 0.5f, 0.500001f, 1});
    EXPECT_EQ(added->color, Color::kWhite);
    outer->OnAnimationApplied();
    EXPECT_EQ(added->color, Color(0.125f, 0.125f, 0.125f, 1));
}

TEST_F(ColorGroups, AClipThatAnimatesTheColourUpdatesTheGroupAfterEachStep) {
    const Ref<CanvasRenderer> own = Renderer("group", root);
    const Ref<Tint> group = own->sceneObject()->AddComponent<Tint>();
    const Ref<AnimationClip> clip = Create<AnimationClip>();
    // The empty path means the object that carries the animation. Red falls from 1 to 0 within a
    // second and alpha stays at 0.5; green and blue have no curve and keep their 1.
    clip->SetCurve("", "keln.ui.UIColorGroup_Dll", "color.r", Curve::Linear(0, 1, 1, 0));
    clip->SetCurve("", "keln.ui.UIColorGroup_Dll", "color.a", Curve::Linear(0, 0.5f, 1, 0.5f));
    // The clip goes on being applied after its end, holding its last values; the final check needs
    // that, as it waits for one more step.
    clip->wrapMode = AnimationWrapMode::ClampForever;
    const Ref<Animation> animation = own->sceneObject()->AddComponent<Animation>();
    animation->AddClip(clip, "fade");
    animation->Play("fade");
    support::RunFrames(33, 1.0 / 32);  // the process's first frame may have no length: just over a second
    EXPECT_EQ(group->color(), Color(0, 1, 1, 0.5f));
    EXPECT_EQ(own->color, Color(0, 1, 1, 0.25f)) << "its own renderer takes the colour twice";

    // The colour stands still now, so only the step's hook reaches a renderer added since.
    const Ref<CanvasRenderer> added = Renderer("added", group->transform());
    EXPECT_EQ(added->color, Color::kWhite);
    support::RunFrames(1, 1.0 / 32);
    // A child takes the colour three times, so its alpha is 0.5 * 0.5 * 0.5 = 0.125, against 0.25
    // on the group's own renderer.
    EXPECT_EQ(added->color, Color(0, 1, 1, 0.125f));
}

}  // namespace
}  // namespace keln
