/*
 * Checks how generated pictures and captions are laid over game buttons and tabs, and how the
 * originals come back. The fixture packs the pictures into a resource bundle and opens a scene
 * with one canvas; a test then builds a button or tab under it, calls the art directly or through
 * a binding component, and inspects the nodes. Direct calls take effect at once, whereas the
 * bindings and the caption keeper do their work during a driven frame. The art component on a tab
 * holds the overlays and the labels' earlier visibility, and later calls for that tab depend on
 * both.
 */
#include "shell/art/image_generated_button_art.h"

#include <gtest/gtest.h>

#include "platform/canvas/canvas.h"
#include "platform/content/resources.h"
#include "platform/controls/layout_element.h"
#include "platform/device/device.h"
#include "platform/scene/scene.h"
#include "shell/register_types.h"
#include "tests/shell/art/generated_pictures.h"
#include "tests/shell/process_state.h"
#include "tests/support/driven_frames.h"
#include "tests/support/script_check.h"

namespace {

using namespace platform;
using keln::shell_art_test::GeneratedPictures;
using shell::ImageGeneratedButtonArt;
using shell::LocalizedDateCaption;
using shell::NurturingTabBinding;
using shell::SponsorCurrencyBinding;

// A null parent is allowed and gives a node at the top, which the tests use for a label without a
// parent.
Ref<RectTransform> Node(std::string name, Ref<Transform> parent) {
    return RectTransform::Create(std::move(name), parent);
}

template <class T>
Ref<T> GraphicNode(std::string name, Ref<Transform> parent) {
    return Node(std::move(name), parent)->sceneObject()->AddComponent<T>();
}

// Compares channel by channel with a tolerance of 1e-6, so that float rounding in a colour such as
// {1, 0.83, 0.39, 1} does not fail a test.
void ExpectColour(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

/// A canvas in a scene, with the generated pictures packed as the application's resources.
class ButtonArt : public testing::Test {
protected:
    void SetUp() override { Start(GeneratedPictures()); }

    // Takes the pictures as a parameter so that a derived fixture can withhold some. The bundle is
    // written here, before a test body can ask for its first sprite.
    void Start(const support::BundleEntries& pictures) {
        support::StartDrivenPlatform();
        keln::RegisterShellTypes();
        packed.Write("resources.bundle", support::BundleBytes(pictures, "resources"));
        Scene::Load("art");
        root = RectTransform::Create("Canvas");
        root->sceneObject()->AddComponent<Canvas>();
    }

    /// A tab as the game's templates lay it out: "BG" and "Name", and the selected state under "focus".
    struct Tab {
        Ref<RectTransform> tab;
        Ref<Image> background;
        Ref<Text> label;
        Ref<Image> selectedBackground;
        Ref<Text> selectedLabel;
    };

    // With `focusHasBackground` false the selected picture sits on the "focus" node itself instead
    // of on a "BG" child, which is the second layout that the lookup by name has to cope with.
    Tab MakeTab(std::string_view caption, bool focusHasBackground = true) {
        Tab made;
        made.tab = Node("tab", root);
        made.background = GraphicNode<Image>("BG", made.tab);
        made.label = GraphicNode<Text>("Name", made.tab);
        made.label->setText(std::string(caption));
        const Ref<RectTransform> focus = Node("focus", made.tab);
        if (focusHasBackground) {
            made.selectedBackground = GraphicNode<Image>("BG", focus);
        } else {
            made.selectedBackground = focus->sceneObject()->AddComponent<Image>();
        }
        made.selectedLabel = GraphicNode<Text>("Name", focus);
        made.selectedLabel->setText(std::string(caption));
        return made;
    }

    /// The overlay that the art laid over a background, or null.
    static Ref<Image> OverlayOn(Ref<Graphic> background) {
        // Looked up beneath the given graphic, so an overlay on the normal background is not
        // mistaken for one on the selected background.
        const Ref<Transform> overlay = background->transform()->Find("GeneratedButtonArt");
        return overlay ? overlay->GetComponent<Image>() : nullptr;
    }

    // Members are destroyed in reverse order: the packed folder goes before the opened bundles,
    // which were constructed first. Each test gets a new fixture object, and so its own pair.
    const keln::shell::OpenedBundles bundles;
    const keln::shell::ProcessFolder packed = keln::shell::ProcessFolder::Packed();
    Ref<RectTransform> root;
};

TEST_F(ButtonArt, PicturesAreLoadedOnceAndLookedUpAgainWhenMissingOrDestroyed) {
    const Ref<Sprite> normal = ImageGeneratedButtonArt::LoadSprite("NurturingNormal");
    ASSERT_TRUE(normal);
    // The same object comes back, not an equal one: a second call must not make a second sprite of
    // the picture.
    EXPECT_EQ(ImageGeneratedButtonArt::LoadSprite("NurturingNormal"), normal);
    EXPECT_EQ(normal->rect().size(), (Vector2{296, 92}));
    // The pivot is in pixels and lies at the centre: half of 296 by 92 is 148 by 46.
    EXPECT_EQ(normal->pivot(), (Vector2{148, 46}));
    EXPECT_TRUE(ImageGeneratedButtonArt::LoadSprite("Support"));
    // Asked for twice, because a miss must give null again on the second call, when the name has
    // been seen before.
    EXPECT_FALSE(ImageGeneratedButtonArt::LoadSprite("Missing"));
    EXPECT_FALSE(ImageGeneratedButtonArt::LoadSprite("Missing"));
    EXPECT_FALSE(ImageGeneratedButtonArt::LoadSprite(""));

    // A cached sprite that someone destroyed is not handed out: the picture is made into a sprite again.
    DestroyImmediate(normal);
    const Ref<Sprite> again = ImageGeneratedButtonArt::LoadSprite("NurturingNormal");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rect().size(), (Vector2{296, 92}));
    EXPECT_EQ(again->pixelsPerUnit(), 100);
    EXPECT_EQ(again->pivot(), (Vector2{148, 46}));
    // The replacement takes the destroyed sprite's place in the cache, so the next call finds it
    // rather than making a third.
    EXPECT_EQ(ImageGeneratedButtonArt::LoadSprite("NurturingNormal"), again);
}

TEST_F(ButtonArt, ACurrencyCaptionReplacesEveryGraphicOfTheButton) {
    const Ref<RectTransform> button = Node("buy", root);
    const Ref<Image> face = button->sceneObject()->AddComponent<Image>();
    const Ref<Image> coin = GraphicNode<Image>("coin", button);
    const Ref<Text> hidden = GraphicNode<Text>("amount", coin->transform());
    // An inactive grandchild: the sweep has to reach nodes below the direct children and also
    // those that are switched off, or the old amount would reappear once its node was activated.
    hidden->sceneObject()->SetActive(false);

    ImageGeneratedButtonArt::SetCurrencyCaption(button, 300);

    EXPECT_FALSE(face->enabled());
    EXPECT_FALSE(coin->enabled());
    EXPECT_FALSE(hidden->enabled());
    const Ref<Transform> child = button->Find("LocalizedDateCaption");
    ASSERT_TRUE(child);
    EXPECT_EQ(child->parent(), button);
    const Ref<Text> caption = child->GetComponent<Text>();
    ASSERT_TRUE(caption);
    // The caption is itself a graphic under the button, so the sweep that disables the others must
    // leave it out.
    EXPECT_TRUE(caption->enabled());
    EXPECT_EQ(caption->text(), "Mua 300 Xu");
    ExpectColour(caption->color(), {1, 0.83f, 0.39f, 1});
    EXPECT_EQ(caption->font(), Font::BuiltIn());
    EXPECT_EQ(caption->fontStyle(), FontStyle::Bold);
    EXPECT_EQ(caption->fontSize(), 18);
    EXPECT_TRUE(caption->bestFit());
    EXPECT_EQ(caption->minFontSize(), 12);
    EXPECT_EQ(caption->maxFontSize(), 18);
    EXPECT_EQ(caption->alignment(), TextAnchor::MiddleCenter);
    // The button's own graphics are disabled, so the caption has to stay a raycast target to take
    // pointer hits in their place.
    EXPECT_TRUE(caption->raycastTarget);
    const auto rect = child.As<RectTransform>();
    EXPECT_EQ(rect->anchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(rect->anchorMax(), (Vector2{1, 1}));
    // Anchors from {0, 0} to {1, 1} with no offsets make the caption exactly as large as the
    // button.
    EXPECT_EQ(rect->rect().size(), button->rect().size());

    const Ref<LayoutElement> layout = button->GetComponent<LayoutElement>();
    ASSERT_TRUE(layout);
    // Setting the minimum as well as the preferred width keeps a layout group from squeezing the
    // button below 150 when space is short.
    EXPECT_EQ(layout->preferredWidth(), 150);
    EXPECT_EQ(layout->minWidth(), 150);
    const Ref<LocalizedDateCaption> keeper = button->GetComponent<LocalizedDateCaption>();
    ASSERT_TRUE(keeper);
    // The keeper on the button holds the caption it looks after; the frame-by-frame upkeep tested
    // below works through this reference.
    EXPECT_EQ(keeper->caption, caption);

    // Nothing, and no failure, without a container.
    ImageGeneratedButtonArt::SetCurrencyCaption(nullptr, 300);
    ImageGeneratedButtonArt::SetDateCaption(nullptr, "x", true);
}

TEST_F(ButtonArt, ASecondDateCaptionReusesTheFirstAndItIsKeptInPlaceEveryFrame) {
    const Ref<RectTransform> tab = Node("day", root);
    tab->setSizeDelta({120, 40});
    const Ref<Image> face = tab->sceneObject()->AddComponent<Image>();
    ImageGeneratedButtonArt::SetDateCaption(tab, "Thứ hai", false);
    const Ref<Text> first = tab->Find("LocalizedDateCaption")->GetComponent<Text>();
    ImageGeneratedButtonArt::SetDateCaption(tab, "Hôm nay", true);

    // The second call finds the first caption by its name and rewrites it. A new child, or a
    // second keeper component, for each call would pile up on a tab whose date is refreshed.
    EXPECT_EQ(tab->childCount(), 1);
    const Ref<Text> caption = tab->Find("LocalizedDateCaption")->GetComponent<Text>();
    EXPECT_EQ(caption, first);
    EXPECT_EQ(caption->text(), "Hôm nay");
    // The last argument chooses the colour: true gives this green.
    ExpectColour(caption->color(), {0.25f, 1, 0.1f, 1});
    EXPECT_EQ(tab->GetComponents<LocalizedDateCaption>().size(), 1u);
    // A date tab is given a width of 78, where a currency button gets 150.
    EXPECT_EQ(tab->GetComponent<LayoutElement>()->preferredWidth(), 78);
    EXPECT_EQ(tab->GetComponent<LayoutElement>()->minWidth(), 78);

    // Game code switches the tab's own picture back on and moves the caption; the next frame undoes both.
    face->setEnabled(true);
    // The caption is switched off as well, so the frame has to do both halves of the work: hide
    // the tab's face and show the caption.
    caption->setEnabled(false);
    caption->rectTransform()->setAnchoredPosition({30, 7});
    support::RunFrames(1);
    EXPECT_FALSE(face->enabled());
    EXPECT_TRUE(caption->enabled());
    const Ref<RectTransform> placed = caption->rectTransform();
    EXPECT_EQ(placed->anchorMin(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(placed->anchorMax(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(placed->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(placed->anchoredPosition(), (Vector2{0, 0}));
    // The box has a fixed size, centred on the tab whatever the tab's own size, here 120 by 40. At
    // 84 it is 6 wider than the layout width of 78, so it may reach 3 units past each side of a
    // tab laid out at that width.
    EXPECT_EQ(placed->sizeDelta(), (Vector2{84, 25}));
    // With wrapping and truncation both off, a caption too long for the box runs over its edges on
    // one line instead of breaking or losing its end.
    EXPECT_FALSE(caption->wrap());
    EXPECT_FALSE(caption->truncate());

    // A caption that was destroyed leaves the keeper idle.
    DestroyImmediate(caption->sceneObject());
    face->setEnabled(true);
    support::RunFrames(1);
    // The keeper hides the face only while its caption lives; otherwise the tab would be left with
    // nothing to show.
    EXPECT_TRUE(face->enabled());
}

TEST_F(ButtonArt, OnlyCaptionsThatNameNurturingGetTheArt) {
    struct Case {
        std::string_view caption;
        bool qualifies;
    };
    // The match ignores case, also for the accented letter in "NUÔI", and may lie anywhere in the
    // caption, as in "Bồi dưỡng Nuôi". The accent itself counts: "Nuoi" does not qualify.
    for (const Case& c :
         {Case{"Nuôi dưỡng", true}, Case{"nuôi thú", true}, Case{"NUÔI", true}, Case{"Bồi dưỡng Nuôi", true},
          Case{"Nuoi", false}, Case{"Trang bị", false}, Case{"", false}}) {
        SCOPED_TRACE(c.caption);
        const Tab made = MakeTab(c.caption);
        ImageGeneratedButtonArt::ApplyNurturingTab(made.tab, std::string(c.caption));
        // A caption that does not qualify leaves the tab without the component, not merely with an
        // idle one.
        EXPECT_EQ(static_cast<bool>(made.tab->GetComponent<ImageGeneratedButtonArt>()), c.qualifies);
        EXPECT_EQ(made.label->enabled(), !c.qualifies);
        EXPECT_EQ(made.selectedLabel->enabled(), !c.qualifies);
        EXPECT_EQ(static_cast<bool>(OverlayOn(made.background)), c.qualifies);
        DestroyImmediate(made.tab->sceneObject());
    }
}

TEST_F(ButtonArt, ANurturingTabShowsTheGeneratedPicturesAndIsPutBackWhenItsCaptionChanges) {
    const Tab made = MakeTab("Nuôi dưỡng");
    // Its selected label starts hidden; that is the state it gets back.
    made.selectedLabel->setEnabled(false);
    ImageGeneratedButtonArt::ApplyNurturingTab(made.tab, "Nuôi dưỡng");

    const Ref<ImageGeneratedButtonArt> art = made.tab->GetComponent<ImageGeneratedButtonArt>();
    ASSERT_TRUE(art);
    const Ref<Image> normal = OverlayOn(made.background), selected = OverlayOn(made.selectedBackground);
    ASSERT_TRUE(normal);
    ASSERT_TRUE(selected);
    EXPECT_EQ(normal->sprite(), ImageGeneratedButtonArt::LoadSprite("NurturingNormal"));
    EXPECT_EQ(selected->sprite(), ImageGeneratedButtonArt::LoadSprite("NurturingSelected"));
    // The overlay lies on top of the background, so it must not take raycasts that are meant for
    // what is beneath it.
    EXPECT_FALSE(normal->raycastTarget);
    EXPECT_TRUE(normal->enabled());
    ExpectColour(normal->color(), Color::kWhite);
    EXPECT_EQ(normal->rectTransform()->anchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(normal->rectTransform()->anchorMax(), (Vector2{1, 1}));
    // The backgrounds stay on beneath their overlays; the labels are hidden.
    EXPECT_TRUE(made.background->enabled());
    EXPECT_FALSE(made.label->enabled());
    EXPECT_FALSE(made.selectedLabel->enabled());
    // The order is fixed, normal before selected, and the two visibility records belong to the two
    // labels, since the backgrounds are not switched off.
    EXPECT_EQ(art->overlays, (std::vector<Ref<Image>>{normal, selected}));
    EXPECT_EQ(art->originalVisibility.size(), 2u);

    // Applied again, it reuses its overlays and keeps the first records.
    ImageGeneratedButtonArt::ApplyNurturingTab(made.tab, "nuôi");
    EXPECT_EQ(made.background->transform()->childCount(), 1);
    EXPECT_EQ(art->overlays.size(), 2u);
    // Were the records taken anew here, the normal label would be noted as hidden, because the
    // first call hid it, and the change of caption below could not bring it back.
    EXPECT_EQ(art->originalVisibility.size(), 2u);

    ImageGeneratedButtonArt::ApplyNurturingTab(made.tab, "Trang bị");
    EXPECT_TRUE(made.label->enabled());
    // Being put back means the recorded state, not simply "on": this label was disabled before the
    // art came, so it stays disabled.
    EXPECT_FALSE(made.selectedLabel->enabled());
    // Overlays are switched off rather than destroyed, and the records are kept too, so the tab
    // can take the art again without building it anew.
    EXPECT_FALSE(normal->enabled());
    EXPECT_FALSE(selected->enabled());
    EXPECT_EQ(art->originalVisibility.size(), 2u);
}

TEST_F(ButtonArt, NodesMayBeGivenOrMissing) {
    // A focus state without a picture of its own is its own background.
    const Tab bare = MakeTab("Nuôi", false);
    ImageGeneratedButtonArt::ApplyNurturingTab(bare.tab, "Nuôi");
    EXPECT_TRUE(OverlayOn(bare.selectedBackground));

    // Given nodes: the art lives on the label's parent, and a missing selected state is no failure.
    const Ref<RectTransform> tab = Node("other", root);
    const Ref<Image> background = GraphicNode<Image>("Back", tab);
    const Ref<Text> label = GraphicNode<Text>("Caption", tab);
    ImageGeneratedButtonArt::ApplyNurturingTabNodes(background->transform(), label->transform(), nullptr, nullptr,
                                                    "Nuôi");
    EXPECT_TRUE(tab->GetComponent<ImageGeneratedButtonArt>());
    EXPECT_TRUE(OverlayOn(background));
    EXPECT_FALSE(label->enabled());
    // The selected background arrives only in a later call for the same tab, and still gets its
    // overlay from the art component that is already there.
    const Ref<Image> selectedBackground = GraphicNode<Image>("Lit", tab);
    ImageGeneratedButtonArt::ApplyNurturingTabNodes(background->transform(), label->transform(),
                                                    selectedBackground->transform(), nullptr, "Nuôi");
    EXPECT_TRUE(OverlayOn(selectedBackground));

    // No background, no label, no tab, or a label without a parent: nothing.
    const Ref<Text> loose = GraphicNode<Text>("loose", nullptr);
    ImageGeneratedButtonArt::ApplyNurturingTabNodes(background->transform(), loose->transform(), nullptr, nullptr,
                                                    "Nuôi");
    // The art component would go on the label's parent. Without one there is nowhere to record the
    // label's state, so the label must not be hidden either.
    EXPECT_TRUE(loose->enabled());
    ImageGeneratedButtonArt::ApplyNurturingTabNodes(nullptr, label->transform(), nullptr, nullptr, "Nuôi");
    ImageGeneratedButtonArt::ApplyNurturingTabNodes(background->transform(), nullptr, nullptr, nullptr, "Nuôi");
    ImageGeneratedButtonArt::ApplyNurturingTab(nullptr, "Nuôi");
    const Ref<RectTransform> empty = Node("empty", root);
    ImageGeneratedButtonArt::ApplyNurturingTab(empty, "Nuôi");
    EXPECT_FALSE(empty->GetComponent<ImageGeneratedButtonArt>());

    // Records and overlays of destroyed graphics are passed over.
    DestroyImmediate(label);
    DestroyImmediate(OverlayOn(background)->sceneObject());
    // The caption does not qualify, so this call puts things back. It meets a record and an
    // overlay whose objects are gone, and must still get as far as the surviving overlay on the
    // selected background.
    ImageGeneratedButtonArt::ApplyNurturingTabNodes(background->transform(), GraphicNode<Text>("New", tab)->transform(),
                                                    nullptr, nullptr, "Trang bị");
    EXPECT_FALSE(OverlayOn(selectedBackground)->enabled());
}

// The same scene with one of the two tab pictures left out of the bundle. SetUp is replaced rather
// than extended, because the pictures must be chosen before Start packs them.
class ButtonArtWithoutSelected : public ButtonArt {
protected:
    void SetUp() override { Start(GeneratedPictures({"NurturingSelected"})); }
};

TEST_F(ButtonArtWithoutSelected, AQualifyingTabKeepsItsOwnArt) {
    const Tab made = MakeTab("Nuôi dưỡng");
    ImageGeneratedButtonArt::ApplyNurturingTab(made.tab, "Nuôi dưỡng");
    EXPECT_TRUE(made.tab->GetComponent<ImageGeneratedButtonArt>());
    // All or nothing: the normal picture is in the bundle, yet it is not used without its partner,
    // and the labels stay visible because no picture would replace their text. The component has
    // been added all the same.
    EXPECT_TRUE(made.label->enabled());
    EXPECT_TRUE(made.selectedLabel->enabled());
    EXPECT_FALSE(OverlayOn(made.background));
    EXPECT_FALSE(OverlayOn(made.selectedBackground));
}

TEST_F(ButtonArt, TheTabBindingFollowsItsLabelAndAppliesAgainAfterEachEnabling) {
    const Tab made = MakeTab("Trang bị");
    const Ref<NurturingTabBinding> binding = made.tab->sceneObject()->AddComponent<NurturingTabBinding>();
    binding->background = made.background->transform();
    binding->label = made.label->transform();
    binding->selectedBackground = made.selectedBackground->transform();
    binding->selectedLabel = made.selectedLabel->transform();

    support::RunFrames(1);
    // The binding remembers a caption even when it does not qualify, and compares the label's text
    // with it on later frames.
    EXPECT_EQ(binding->lastCaption, "Trang bị");
    EXPECT_FALSE(made.tab->GetComponent<ImageGeneratedButtonArt>());

    made.label->setText("Nuôi dưỡng");
    support::RunFrames(1);
    EXPECT_EQ(binding->lastCaption, "Nuôi dưỡng");
    // A hidden label still carries its text, which is how the binding notices the next change of
    // caption.
    EXPECT_FALSE(made.label->enabled());
    ASSERT_TRUE(OverlayOn(made.background));
    EXPECT_TRUE(OverlayOn(made.background)->enabled());

    // The same caption is not applied again, until the binding is enabled anew.
    OverlayOn(made.background)->setEnabled(false);
    support::RunFrames(1);
    EXPECT_FALSE(OverlayOn(made.background)->enabled());
    binding->setEnabled(false);
    binding->setEnabled(true);
    // Enabling clears the remembered caption at once, before a frame runs. No value differs from
    // an empty caption, so the next frame applies the text again although it has not changed.
    EXPECT_FALSE(binding->lastCaption);
    support::RunFrames(1);
    EXPECT_TRUE(OverlayOn(made.background)->enabled());

    made.label->setText("Trang bị");
    support::RunFrames(1);
    EXPECT_TRUE(made.label->enabled());
    EXPECT_FALSE(OverlayOn(made.background)->enabled());

    // Without a label it waits.
    DestroyImmediate(made.label->sceneObject());
    support::RunFrames(1);
    // Without a label there is no text to read, and the last caption stays as it was instead of
    // turning empty.
    EXPECT_EQ(binding->lastCaption, "Trang bị");
}

TEST_F(ButtonArt, TheCurrencyBindingHidesTheUnitAndPlacesTheSuffix) {
    const Ref<RectTransform> button = Node("price", root);
    const Ref<Image> unit = GraphicNode<Image>("unit", button);
    const Ref<Image> unitChild = GraphicNode<Image>("shine", unit->transform());
    const Ref<Text> suffix = GraphicNode<Text>("suffix", button);
    suffix->setEnabled(false);
    const Ref<SponsorCurrencyBinding> binding = button->sceneObject()->AddComponent<SponsorCurrencyBinding>();
    binding->unit = unit->transform();
    binding->suffix = suffix;

    support::RunFrames(1);
    EXPECT_FALSE(unit->enabled());
    // Only the unit's own graphic is disabled. This differs from SetCurrencyCaption, which also
    // disables the graphics of the nodes below.
    EXPECT_TRUE(unitChild->enabled());
    EXPECT_TRUE(suffix->enabled());
    EXPECT_FALSE(suffix->wrap());
    EXPECT_FALSE(suffix->truncate());
    const Ref<RectTransform> rect = suffix->rectTransform();
    EXPECT_EQ(rect->anchorMin(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->anchorMax(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->pivot(), (Vector2{0, 0.5f}));
    // Anchored at the button's centre with its pivot at the middle of its left edge, the suffix
    // starts 4 units right of the centre and, being 28 wide, ends at 32.
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{4, 0}));
    EXPECT_EQ(rect->sizeDelta(), (Vector2{28, 24}));

    // Either one missing: nothing.
    DestroyImmediate(suffix->sceneObject());
    unit->setEnabled(true);
    support::RunFrames(1);
    // With the suffix gone the unit is left alone, for hiding it would take the currency off the
    // button with nothing in its place.
    EXPECT_TRUE(unit->enabled());
}

TEST_F(ButtonArt, ScriptsReachTheArtAndItsComponents) {
    const Tab made = MakeTab("Nuôi dưỡng");
    // The script finds this node and the tab by their names, so "buy" and "tab" here must match
    // those in the chunk.
    Node("buy", root)->sceneObject()->AddComponent<Image>();
    const std::shared_ptr<LuaState> state = LuaState::Create();
    // Lua counts from 1, so originalVisibility[1] is the first record, that of the visible normal
    // label. ApplyCaption is called directly and needs no frame.
    support::RunChunk(*state, R"(
        local Art = host.ImageGeneratedButtonArt
        assert(Art.LoadSprite("Support") ~= nil and Art.LoadSprite("Missing") == nil)
        local buy = host.platform.SceneObject.Find("buy").transform
        Art.SetCurrencyCaption(buy, 300)
        assert(buy:Find("LocalizedDateCaption").sceneObject:GetComponent(host.platform.Text).text == "Mua 300 Xu")
        local tab = host.platform.SceneObject.Find("tab")
        Art.ApplyNurturingTab(tab.transform, "nuôi")
        local art = tab:GetComponent(Art)
        assert(#art.overlays == 2 and #art.originalVisibility == 2 and art.originalVisibility[1].enabled)
        local binding = tab:AddComponent(host.NurturingTabBinding)
        binding.label = tab.transform:Find("Name")
        binding.background = tab.transform:Find("BG")
        binding:ApplyCaption("Trang bị")
        assert(binding.lastCaption == "Trang bị")
        local crisp = host.platform.SceneObject("crisp"):AddComponent(host.CrispText)
        assert(crisp.rasterScale == 1)
        assert(host.LocalizedDateCaption and host.SponsorCurrencyBinding)
    )");
    // The script hid this label with "nuôi" and then applied "Trang bị" through the binding, so it
    // is visible again only if both calls worked on the same art component.
    EXPECT_TRUE(made.label->enabled());
}

}  // namespace
