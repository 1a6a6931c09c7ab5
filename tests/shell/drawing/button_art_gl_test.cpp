/*
 * Draws patched buttons, tabs and enlarged labels with the real driver, and checks that they lie
 * whole on the screen and that crisp text stays sharper than plain text. The fixture writes a
 * bundle of generated pictures, builds a scaled canvas with one panel and offers builders for the
 * buttons, tabs and labels. The test lays these out, draws one frame for the geometry and the
 * sharp label, then swaps in the plain label and draws another. The blur of both frames is
 * measured over the same pixels.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_scaler.h"
#include "platform/controls/image.h"
#include "platform/controls/outline.h"
#include "platform/desktop/desktop.h"
#include "platform/device/device.h"
#include "platform/scene/scene.h"
#include "shell/art/crisp_text.h"
#include "shell/art/image_generated_button_art.h"
#include "shell/register_types.h"
#include "tests/shell/art/generated_pictures.h"
#include "tests/shell/drawing/screen_pictures.h"
#include "tests/shell/process_state.h"
#include "tests/support/driven_frames.h"

namespace {

using namespace platform;
using keln::shell::ScreenSize;
using shell::CrispText;
using shell::ImageGeneratedButtonArt;

// Whole screen pixels, with x and y at the corner nearest the origin.
struct PixelArea {
    int x, y, width, height;
};

constexpr Color kPanel{0.09f, 0.07f, 0.06f, 1}, kFrame{0.2f, 0.15f, 0.1f, 1}, kGold{0.66f, 0.5f, 0.25f, 1};
// BlurOf relies on this colour: its green of 0.95 is 242 of 255, the value that counts there as
// full ink.
constexpr Color kInk{1, 0.95f, 0.82f, 1};

/// A panel of patched buttons and enlarged labels on a canvas of 1280×720 units that matches the screen's height, drawn
/// by the real driver with no display.
class ButtonArtScreen : public testing::TestWithParam<ScreenSize> {
protected:
    ButtonArtScreen() : desktop({.width = GetParam().width, .height = GetParam().height, .offscreen = true}) {
        support::StartDrivenPlatform();
        keln::RegisterShellTypes();
        // Written before the scene is loaded and before a button is patched, so that the pictures
        // are in place when the button art asks for them.
        packed.Write("resources.bundle", support::BundleBytes(keln::shell_art_test::GeneratedPictures(), "resources"));
        Scene::Load("art");
        root = RectTransform::Create("Canvas");
        root->sceneObject()->AddComponent<Canvas>();
        const Ref<CanvasScaler> scaler = root->sceneObject()->AddComponent<CanvasScaler>();
        scaler->setScaleMode(ScaleMode::ScaleWithScreenSize);
        scaler->setReferenceResolution({1280, 720});
        // Matching the height alone gives a scale of 1 at 720 and 1.5 at 1080. The panel of 1120
        // by 620 units then covers 1680 by 930 pixels of the 2400 by 1080 screen.
        scaler->setMatchWidthOrHeight(1);
        panel = Box("Panel", root, {0, 0}, {1120, 620}, kPanel);
        const Ref<Outline> edge = panel->sceneObject()->AddComponent<Outline>();
        edge->setEffectColor(kGold);
        edge->setEffectDistance({2, -2});
    }

    Ref<RectTransform> Box(std::string name, Ref<Transform> parent, Vector2 at, Vector2 size, Color colour) {
        const Ref<RectTransform> rect = RectTransform::Create(std::move(name), parent);
        rect->setAnchoredPosition(at);
        rect->setSizeDelta(size);
        rect->sceneObject()->AddComponent<Image>()->setColor(colour);
        return rect;
    }

    Ref<Text> Caption(std::string text, Ref<Transform> parent, int size, Color colour) {
        const Ref<RectTransform> rect = RectTransform::Create("Name", parent);
        rect->StretchToParent();
        const Ref<Text> label = rect->sceneObject()->AddComponent<Text>();
        label->setFont(Font::BuiltIn());
        label->setFontSize(size);
        label->setAlignment(TextAnchor::MiddleCenter);
        label->setColor(colour);
        label->setText(std::move(text));
        return label;
    }

    /// A button whose picture carries a caption of the wrong language, on a frame of its own.
    Ref<RectTransform> PatchableButton(std::string name, Vector2 at, Vector2 size) {
        // Frame and back are created before the button and so are drawn beneath it. Six units more
        // in each direction leave a gold rim of 3 on every side: a button of 96 by 40 gets a frame
        // of 102 by 46.
        Box(name + "Frame", panel, at, size + Vector2{6, 6}, kGold);
        Box(name + "Back", panel, at, size, kFrame);
        const Ref<RectTransform> button = Box(std::move(name), panel, at, size, Color{0.5f, 0.1f, 0.1f, 1});
        Caption("WRONG", button, 14, Color::kWhite);
        return button;
    }

    /// A tab as the game's templates lay it out, its selected state shown or not.
    Ref<RectTransform> NurturingTab(std::string name, Vector2 at, bool selected) {
        const Ref<RectTransform> tab = RectTransform::Create(std::move(name), panel);
        tab->setAnchoredPosition(at);
        tab->setSizeDelta({148, 46});
        // The caption is created inside BG to take its size, then moved up a level, so that BG and
        // the caption end as siblings with the caption drawn on top.
        Caption("Nuôi dưỡng", Box("BG", tab, {0, 0}, {148, 46}, kFrame), 16, kInk)->transform()->SetParent(tab);
        const Ref<RectTransform> focus = RectTransform::Create("focus", tab);
        focus->StretchToParent();
        Caption("Nuôi dưỡng", Box("BG", focus, {0, 0}, {148, 46}, kGold), 16, kInk)->transform()->SetParent(focus);
        // Set before the art is applied, so the patch meets the tab in its final state.
        focus->sceneObject()->SetActive(selected);
        ImageGeneratedButtonArt::ApplyNurturingTab(tab, "Nuôi dưỡng");
        return tab;
    }

    // Builds the same label for either text class. The enlargement comes from the transform while
    // the font size stays 18, which is what blurs plain glyphs. At a scale of 6 the 90 by 26
    // rectangle covers 540 by 156 units, or 810 by 234 pixels on the larger screen.
    template <class T>
    Ref<T> Enlarged(std::string name, Vector2 at, float scale) {
        const Ref<RectTransform> rect = RectTransform::Create(std::move(name), panel);
        rect->setAnchoredPosition(at);
        rect->setSizeDelta({90, 26});
        rect->setLocalScale({scale, scale, 1});
        const Ref<T> label = rect->sceneObject()->AddComponent<T>();
        label->setFont(Font::BuiltIn());
        label->setFontSize(18);
        label->setAlignment(TextAnchor::MiddleCenter);
        label->setColor(kInk);
        label->setText("Hỗ trợ");
        return label;
    }

    Bitmap Frame() { return keln::shell::Frame(desktop); }
    void Keep(const Bitmap& picture, const std::string& name) const { keln::shell::Keep(picture, name, GetParam()); }

    /// The rectangle on the screen, in whole pixels.
    static PixelArea OnScreen(const RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return {static_cast<int>(corners[0].x), static_cast<int>(corners[0].y),
                static_cast<int>(corners[2].x - corners[0].x), static_cast<int>(corners[2].y - corners[0].y)};
    }

    void ExpectOnScreen(const RectTransform& rect) const {
        const PixelArea area = OnScreen(rect);
        EXPECT_GE(area.x, 0) << rect.name();
        EXPECT_GE(area.y, 0) << rect.name();
        EXPECT_LE(area.x + area.width, GetParam().width) << rect.name();
        EXPECT_LE(area.y + area.height, GetParam().height) << rect.name();
    }

    /// Of the pixels in `area` that are not the panel's, the share that are neither ink nor panel but between: the
    /// blur of a magnified edge.
    static double BlurOf(const Bitmap& picture, PixelArea area) {
        // The corner pixel stands for the background, so no glyph may reach the corner of the
        // area.
        const Color32 ground = picture.at(area.x, area.y);
        int inked = 0, between = 0;
        for (int y = area.y; y < area.y + area.height; ++y) {
            for (int x = area.x; x < area.x + area.width; ++x) {
                const Color32 seen = picture.at(x, y);
                // With the panel's green near 18, a pixel of green 130 gives 112 / 224, or 0.5,
                // and counts as inked and as between. Below 0.1 it is taken for background, and
                // from 0.9 up for solid ink.
                const float towardsInk = static_cast<float>(seen.g - ground.g) / (242 - ground.g);
                if (towardsInk > 0.1f) ++inked;
                if (towardsInk > 0.1f && towardsInk < 0.9f) ++between;
            }
        }
        // An area without ink scores 1, the worst value, so a label that was not drawn cannot pass
        // for a sharp one.
        return inked ? static_cast<double>(between) / inked : 1;
    }

    // Declared first, so it is constructed before the other members here and destroyed after them.
    Desktop desktop;
    const keln::shell::OpenedBundles bundles;
    const keln::shell::ProcessFolder packed = keln::shell::ProcessFolder::Packed();
    Ref<RectTransform> root, panel;
};

TEST_P(ButtonArtScreen, PatchedButtonsAndEnlargedTextShowWholeAndSharp) {
    for (int day = 0; day < 3; ++day) {
        // The buttons stand at -450, -340 and -230. At 96 wide plus the rim they leave 8 units
        // between neighbours, so their frames do not touch.
        const Ref<RectTransform> tab = PatchableButton(fmt::format("Day{}", day), {-450.0f + day * 110, 230}, {96, 40});
        ImageGeneratedButtonArt::SetDateCaption(tab, std::array{"Thứ hai", "Hôm nay", "Chủ nhật"}[day], day == 1);
    }
    const Ref<RectTransform> buy = PatchableButton("Buy", {-40, 230}, {150, 44});
    ImageGeneratedButtonArt::SetCurrencyCaption(buy, 300);
    const Ref<RectTransform> normal = NurturingTab("Nurturing", {150, 230}, false);
    const Ref<RectTransform> selected = NurturingTab("NurturingLit", {350, 230}, true);

    // The support button as the support overlay places it, in its own picture.
    const Ref<RectTransform> support = RectTransform::Create("btnSupport", panel);
    support->setAnchoredPosition({-420, -110});
    const Ref<Image> supportImage = support->sceneObject()->AddComponent<Image>();
    supportImage->setSprite(ImageGeneratedButtonArt::LoadSprite("Support"));
    ASSERT_TRUE(supportImage->sprite());

    const Ref<CrispText> one = Enlarged<CrispText>("Crisp1", {-420, 100}, 1);
    const Ref<CrispText> two = Enlarged<CrispText>("Crisp2", {-260, 100}, 2);
    const Ref<CrispText> six = Enlarged<CrispText>("Crisp6", {80, -110}, 6);
    // Same place, size and scale as the crisp label, so that one pixel area serves for both
    // pictures. Just one of the two may be enabled in a frame, or they would be drawn over each
    // other.
    const Ref<Text> plain = Enlarged<Text>("Plain6", {80, -110}, 6);
    plain->setEnabled(false);

    const Bitmap sharp = Frame();
    Keep(sharp, "button-art");
    EXPECT_FLOAT_EQ(one->rasterScale(), 1);
    EXPECT_FLOAT_EQ(two->rasterScale(), 2);
    // The scale of 6 is rasterised at 4, while 1 and 2 are followed exactly. The values are the
    // same at both screen sizes, so the canvas's own scale does not enter into them.
    EXPECT_FLOAT_EQ(six->rasterScale(), 4);
    for (const Ref<Text> text : panel->GetComponentsInChildren<Text>()) {
        // Text that is switched off, such as the plain label at this point, is not drawn and has
        // no place to check.
        if (!text->isActiveAndEnabled()) continue;
        ExpectOnScreen(*text->rectTransform());
        // Every glyph, marks included, lies within the button or panel that holds the caption.
        const auto bounds = text->transform()->parent().As<RectTransform>()->GetWorldCorners();
        const VertexStream& mesh = text->canvasRenderer()->mesh();
        // A label with no vertices would slip through the loop below unchecked.
        EXPECT_GT(mesh.vertexCount(), 0) << text->text();
        for (int32_t i = 0; i < mesh.vertexCount(); ++i) {
            // Vertices are in the label's own space, so they are brought into the space of the
            // corners first; this takes in the label's scale.
            const Vector3 at = text->transform()->TransformPoint(mesh.GetVertex(i).position);
            EXPECT_TRUE(at.x >= bounds[0].x && at.y >= bounds[0].y && at.x <= bounds[2].x && at.y <= bounds[2].y)
                << text->text() << " vertex " << i;
        }
    }
    for (const Ref<RectTransform>& tab : {normal, selected}) {
        const Ref<Transform> overlay =
            tab->Find(tab == normal ? "BG/GeneratedButtonArt" : "focus/BG/GeneratedButtonArt");
        ASSERT_TRUE(overlay);
        EXPECT_TRUE(overlay->sceneObject()->activeInHierarchy());
        ExpectOnScreen(*overlay.As<RectTransform>());
    }
    ExpectOnScreen(*support);
    // The price goes into the same child object as a date would, whatever its name says.
    EXPECT_EQ(buy->Find("LocalizedDateCaption")->GetComponent<Text>()->text(), "Mua 300 Xu");

    // The same label drawn plainly at six times: its magnified glyphs have blurred edges.
    six->setEnabled(false);
    plain->setEnabled(true);
    const Bitmap blurred = Frame();
    Keep(blurred, "plain-text");
    const PixelArea area = OnScreen(*six->rectTransform());
    // The crisp label must have less than 70 percent of the plain one's share of blurred pixels:
    // if plain text scores 0.5, it has to stay below 0.35.
    EXPECT_LT(BlurOf(sharp, area), BlurOf(blurred, area) * 0.7) << BlurOf(sharp, area) << " " << BlurOf(blurred, area);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ButtonArtScreen, testing::Values(ScreenSize{1280, 720}, ScreenSize{2400, 1080}),
                         keln::shell::NameOf);

}  // namespace
