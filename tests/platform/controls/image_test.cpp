/*
 * Checks what images, raw images and outlines draw and what size they ask for. The tests place
 * controls on the fixture's canvas, let a frame run, and read the result from the canvas renderer,
 * from the colour at a point or from the layout queries. Cut takes its sprites from one shared
 * atlas at 50 pixels per unit, so expected sizes follow from that density and the canvas's
 * reference density. The last test sends similar controls through a JSON template and two rounds
 * of copying.
 */
#include "platform/controls/image.h"

#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_scaler.h"
#include "platform/canvas/mask.h"
#include "platform/controls/layout_element.h"
#include "platform/controls/outline.h"
#include "platform/controls/raw_image.h"
#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/drawing.h"
#include "platform/scene/instantiate.h"
#include "tests/platform/canvas/canvas_fixture.h"
#include "tests/support/bundle_of.h"

namespace platform::canvas_test {
namespace {

using support::RunFrames;

class ImageTest : public CanvasFixture {
protected:
    // The four borders differ so that a mixed-up side shows in the numbers: 2 and 4 add up across,
    // 3 and 5 add up vertically.
    Ref<Sprite> Cut(Rect area, Ref<PixelTexture> alpha = {}) const {
        const SpriteLayout layout{.textureRect = area, .pixelsPerUnit = 50, .border = {2, 3, 4, 5}, .packed = true};
        return Create<Sprite>(atlas, layout, alpha);
    }

    Ref<PixelTexture> atlas = Create<PixelTexture>(64, 64);
};

// The index runs through both sprites and four image types, so neither a change of sprite nor one
// of type may split the batch.
TEST_F(ImageTest, SpritesOfOneAtlasShareADrawCall) {
    const Ref<Sprite> sprites[] = {Cut({0, 0, 16, 16}), Cut({16, 0, 32, 32})};
    Ref<Image> image;
    for (int index = 0; index < 1000; ++index) {
        image = Add<Image>(canvas, {0, 0, 40, 40});
        image->setSprite(sprites[index % 2]);
        image->setType(ImageType(index % 4));
    }
    RunFrames(1);
    EXPECT_EQ(Drawing::lastFrame().drawCalls, 1);
    // The last image added loses its sprite and with it the atlas texture. The 999 before it still
    // form one unbroken run, hence two calls.
    image->setSprite(nullptr);
    RunFrames(1);
    EXPECT_EQ(Drawing::lastFrame().drawCalls, 2);
}

// The override wins over the sprite in size and texture area. 32 by 8 pixels at 50 per unit, on a
// canvas with a reference of 100, give 64 by 16. The top right corner lies at (16 + 32) / 64 =
// 0.75 and 8 / 64 = 0.125 in the atlas.
TEST_F(ImageTest, OverrideSpriteBringsItsTexturesMaterialAndSize) {
    const Ref<Image> image = Add<Image>(canvas);
    const CanvasRenderer& renderer = *image->canvasRenderer();
    const Ref<PixelTexture> alpha = Create<PixelTexture>(64, 64);
    image->setSprite(Cut({0, 0, 16, 16}));
    image->setOverrideSprite(Cut({16, 0, 32, 8}, alpha));
    // Stretched anchors make the size depend on the parent, and SetNativeSize must still arrive at
    // the sprite's own size.
    image->rectTransform()->StretchToParent();
    image->SetNativeSize();
    RunFrames(1);
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(64, 16));
    EXPECT_EQ(renderer.mesh().GetVertex(2).uv0.xy(), Vector2(0.75f, 0.125f));
    EXPECT_EQ(renderer.texture, atlas);
    EXPECT_EQ(renderer.alphaTexture, alpha);
    EXPECT_EQ(renderer.material, BuiltInShaders::UiSeparateAlphaMaterial());

    image->setOverrideSprite(nullptr);
    RunFrames(1);
    EXPECT_EQ(renderer.alphaTexture, nullptr);
    EXPECT_EQ(renderer.material, BuiltInShaders::UiMaterial());
}

TEST_F(ImageTest, BordersFollowTheCanvasAndOnlyAFillHeedsTheAmount) {
    const Ref<Image> image = Add<Image>(canvas);
    image->setSprite(Cut({0, 0, 16, 16}));
    image->setType(ImageType::Sliced);
    // Out of range on purpose: the sliced image ignores it, and the filled one below shows nothing
    // at its centre.
    image->setFillAmount(-3);
    for (const float reference : {100.0f, 200.0f}) {
        canvas->setReferencePixelsPerUnit(reference);
        RunFrames(1);
        // Vertex 2 lies on the inner edge of the left border, 2 pixels in from the image's edge at
        // -50. That is -46 at a reference of 100 and -42 at 200.
        EXPECT_EQ(image->canvasRenderer()->mesh().GetVertex(2).position.x, -50 + 2 * reference / 50);
    }
    image->setType(ImageType::Filled);
    EXPECT_EQ(ColorAt(50, 50), Color::kClear);
}

// The sprite asks for 80 by 40. The element sets a width alone, so the height still comes from the
// image. Once the element is disabled, a sliced image asks for its borders: (2 + 4) * 2 = 12 by (3
// + 5) * 2 = 16.
TEST_F(ImageTest, LayoutElementOutranksTheImageWhereItHasAnOpinion) {
    const Ref<Image> image = Add<Image>(canvas);
    image->setSprite(Cut({0, 0, 40, 20}));
    const auto preferred = [rect = image->rectTransform()] {
        return Vector2(Layout::PreferredSize(rect, Axis::Horizontal), Layout::PreferredSize(rect, Axis::Vertical));
    };
    const Ref<LayoutElement> element = Attach<LayoutElement>(image);
    element->setPreferredWidth(78);
    EXPECT_EQ(preferred(), Vector2(78, 40));
    element->setEnabled(false);
    image->setType(ImageType::Sliced);
    EXPECT_EQ(preferred(), Vector2(12, 16));
}

TEST_F(ImageTest, RawImageShowsPartOfAnyTexture) {
    const Ref<RawImage> image = Add<RawImage>(canvas);
    RunFrames(1);
    const Ref<RenderTexture> video = Create<RenderTexture>(32, 16);
    image->setTexture(video);
    // Starts at the top and runs downwards, which flips the picture, and covers half the width.
    // The top right corner therefore reads (0.5, 0), and the native width is 32 * 0.5 = 16, while
    // the negative height still counts as 16.
    image->setUvRect({0, 1, 0.5f, -1});
    image->SetNativeSize();
    RunFrames(1);
    EXPECT_EQ(image->canvasRenderer()->texture, video);
    EXPECT_EQ(image->canvasRenderer()->mesh().GetVertex(2).uv0.xy(), Vector2(0.5f, 0));
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(16, 16));
}

TEST_F(ImageTest, OutlineSurroundsTheGraphicAndFadesWithIt) {
    const Ref<Swatch> swatch = Add(canvas, {100, 100, 50, 50}, kRed);
    RunFrames(1);
    const Ref<Outline> outline = Attach<Outline>(swatch);
    outline->setEffectColor(kGreen);
    outline->setEffectDistance({2, -2});
    // The swatch spans 100 to 150, so an outline of 2 spans 98 to 152. These points lie in its
    // four corners, and 97 below is just outside.
    for (const Vector2 at : {Vector2(98, 98), Vector2(98, 151), Vector2(151, 98), Vector2(151, 151)}) {
        EXPECT_EQ(ColorAt(at.x, at.y), kGreen);
    }
    EXPECT_EQ(ColorAt(100, 110), kRed);
    EXPECT_EQ(ColorAt(97, 110), Color::kClear);

    swatch->setColor(kRed.WithAlpha(0.2f));
    EXPECT_EQ(ColorAt(98, 110), kGreen.WithAlpha(0.2f));
    DestroyImmediate(outline);
    EXPECT_EQ(ColorAt(98, 110), Color::kClear);
}

TEST_F(ImageTest, SettingsSurviveATemplateAndTwoCopies) {
    const Ref<SceneObject> loaded = support::BundleOf({{"panel.prefab", R"({
        "components": [
            {"$type": "platform.CanvasScaler", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [400, 300]},
            {"$type": "platform.Canvas", "sortingOrder": 7},
            {"$type": "platform.CanvasGroup", "alpha": 0.2}],
        "children": [{"name": "window", "components": [
            {"$type": "platform.RectTransform", "anchoredPosition": [10, 20], "anchorMin": [0, 0], "anchorMax": [0.5, 1],
             "pivot": [0, 0], "sizeDelta": [-100, -200]},
            {"$type": "platform.Mask", "showMaskGraphic": false},
            {"$type": "platform.RawImage"}],
            "children": [{"name": "bar", "components": [
                {"$type": "platform.RectTransform", "sizeDelta": [300, 20]},
                {"$type": "platform.Image", "color": [1, 0, 0, 1], "fillOrigin": 1, "fillMethod": "Vertical"},
                {"$type": "platform.Outline", "effectDistance": [0, 5], "effectColor": [0, 1, 0, 1]},
                {"$type": "platform.LayoutElement", "minWidth": 33}]}]}]})"}})
                                        ->Load<SceneObject>("panel.prefab");
    const Ref<SceneObject> first = Instantiate(loaded);
    RunFrames(1);
    // Copies an object that has already been drawn, then destroys it, so the second copy can lean
    // on nothing that belonged to the first.
    const Ref<SceneObject> second = Instantiate(first);
    DestroyImmediate(first);

    // The window is 200 by 200 pixels from (20, 40), and the bar crosses its middle.
    EXPECT_EQ(ColorAt(21, 140), kRed.WithAlpha(0.2f));
    // The canvas is scaled by 2, so the bar is 40 pixels high and covers 120 to 160, and its
    // outline of 5 units reaches 170. The mask cuts the bar off at x = 220, and its own graphic
    // stays hidden at (100, 200).
    EXPECT_EQ(ColorAt(218, 165), kGreen.WithAlpha(0.2f));
    EXPECT_EQ(ColorAt(221, 140), Color::kClear);
    EXPECT_EQ(ColorAt(100, 200), Color::kClear);
    const Ref<Image> image = second->GetComponentInChildren<Image>();
    // The template gives the origin before the fill method, so reading the method must leave the
    // origin as it was.
    EXPECT_EQ(image->fillOrigin(), 1);
    // What drawing under a mask set up must not be copied as the image's own: neither a material
    // nor a second renderer.
    EXPECT_EQ(image->ownMaterial(), nullptr);
    EXPECT_EQ(image->GetComponents<CanvasRenderer>().size(), 1u);
    EXPECT_EQ(Layout::MinSize(image->rectTransform(), Axis::Horizontal), 33);
    EXPECT_EQ(image->canvas()->sortingOrder, 7);
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

}  // namespace
}  // namespace platform::canvas_test
