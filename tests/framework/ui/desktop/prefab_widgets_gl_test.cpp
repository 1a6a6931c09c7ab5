/*
 * Builds three independent widgets on one offscreen canvas and checks them in a single screenshot:
 * nested colour groups, a star rating made from a style template, and a popup snapped beside a
 * target. Areas are given from the lower left corner of their parent, so a nested area has to be
 * added to its parent's before it matches a screenshot pixel. Later siblings are drawn over
 * earlier ones, which is why the ground is placed first.
 */
#include <gmock/gmock.h>

#include "framework/ui/images/plain_image.h"
#include "framework/ui/images/star_image.h"
#include "framework/ui/register_types.h"
#include "framework/ui/widgets/rect_transform_extensions.h"
#include "framework/ui/widgets/ui_color_group.h"
#include "framework/ui/widgets/ui_star.h"
#include "platform/canvas/canvas.h"
#include "platform/desktop/desktop.h"
#include "platform/reflect/module.h"
#include "platform/reflect/registration.h"
#include "platform/scene/scene.h"
#include "tests/framework/ui/clean_screen.h"
#include "tests/platform/desktop/picture_checks.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

using platform::desktop_test::LooksLike;

constexpr Color kGround{0.1f, 0.1f, 0.15f}, kYellow{1, 0.9f, 0.1f}, kGrey{0.5f, 0.5f, 0.5f};

class Picture final : public PImage_Dll {};
class Stars final : public PStar_Dll {};
class Rating final : public UIStar_Dll {};
class Tint final : public UIColorGroup_Dll {};

/// An active and a base disk of 16 pixels in one texture.
std::pair<Ref<Sprite>, Ref<Sprite>> Disks() {
    Bitmap picture(64, 32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 48; ++x) {
            // The left half of the texture belongs to the active disk around (8, 8), the right
            // half to the base disk around (40, 8). The radius of 7.5 keeps both inside the 16
            // pixel squares cut out below.
            const Vector2 centre = x < 32 ? Vector2(8, 8) : Vector2(40, 8);
            if (Distance(Vector2(x + 0.5f, y + 0.5f), centre) <= 7.5f) {
                picture.at(x, y) = Color32(x < 32 ? kYellow : kGrey);
            }
        }
    }
    const Ref<PixelTexture> texture = Create<PixelTexture>(picture);
    return {Create<Sprite>(texture, SpriteLayout{.textureRect = {0, 0, 16, 16}, .packed = true}),
            Create<Sprite>(texture, SpriteLayout{.textureRect = {32, 0, 16, 16}, .packed = true})};
}

/// A screen of 360 by 160, drawn by the real driver offscreen.
class PrefabWidgetsOnDevice : public testing::Test, protected CleanScreen {
protected:
    PrefabWidgetsOnDevice() {
        support::StartDrivenPlatform();
        RegisterUiTypes();
        Scene::Load("widgets");
        root = RectTransform::Create("Canvas");
        root->sceneObject()->AddComponent<Canvas>();
        Place<Picture>("ground", root, {0, 0, 360, 160})->setColor(kGround);
    }

    template <class T>
    static Ref<T> Place(std::string name, Ref<Transform> parent, Rect area) {
        const Ref<RectTransform> rect = RectTransform::Create(std::move(name), parent);
        rect->PlaceFromEdge(RectEdge::Left, area.x, area.width);
        rect->PlaceFromEdge(RectEdge::Bottom, area.y, area.height);
        const Ref<T> component = rect->sceneObject()->AddComponent<T>();
        // Compiled for Picture alone, so component types without this field can be placed too.
        if constexpr (std::is_same_v<T, Picture>) component->forceRebuild = true;
        return component;
    }

    Bitmap Frame() {
        support::RunFrames(2);
        return desktop.Screenshot();
    }

    Desktop desktop{{.width = 360, .height = 160, .offscreen = true}};
    Ref<RectTransform> root;
};

TEST_F(PrefabWidgetsOnDevice, AColourGroupTintsItsImagesAStarRatingDrawsAndAPopupSitsBesideItsTarget) {
    // A white panel whose group is (1, 0.5, 0.5): the panel itself at the colour squared, an image in it cubed, and
    // an image under a white group nested in it at the colour once.
    const Ref<Picture> panel = Place<Picture>("panel", root, {10, 10, 160, 140});
    const Ref<Tint> outer = panel->sceneObject()->AddComponent<Tint>();
    Place<Picture>("image", panel->transform(), {10, 10, 60, 120});
    // Placed by hand because it carries no image of its own. It starts at (10 + 90, 10 + 10) =
    // (100, 20) on the screen, so the image in it covers x 100 to 160.
    const Ref<RectTransform> nest = RectTransform::Create("nest", panel->transform());
    nest->PlaceFromEdge(RectEdge::Left, 90, 60);
    nest->PlaceFromEdge(RectEdge::Bottom, 10, 120);
    nest->sceneObject()->AddComponent<Tint>();
    Place<Picture>("nested", nest, {0, 0, 60, 120});
    // A frame passes before the tint is set, so the colour reaches a group that has already run
    // and not one still being set up.
    support::RunFrames(1);
    outer->setColor({1, 0.5f, 0.5f, 1});

    // Five stars in one row, three of them active, from a style template.
    if (!Module::Find("gl")) RegisterClass<Stars, PStar_Dll>(Module::Create("gl"), "gl.Stars");
    // The rating is given this object as its prefab, so the graphic and both sprites are set up on
    // the template before SetValue is called.
    const Ref<SceneObject> style = SceneObject::CreateTemplate("StarStyle");
    RectTransform::Require(*style);
    const auto [active, base] = Disks();
    const Ref<Stars> graphic = style->AddComponent<Stars>();
    graphic->setSprite(active);
    graphic->setBaseSprite(base);
    const Ref<Rating> rating = Place<Rating>("rating", root, {190, 100, 160, 32});
    rating->prefab = style;
    // Three active out of five, so the fourth star is the first to show the base sprite.
    rating->SetValue(3, 5);

    // A popup of 40 by 30 snapped beside a target of 20 by 20 at (200, 20), in the right half of the screen and the
    // lower: to its left and above it.
    const Ref<Picture> target = Place<Picture>("target", root, {200, 20, 20, 20});
    target->setColor(kGrey);
    const Ref<Picture> popup = Place<Picture>("popup", root, {0, 0, 40, 30});
    popup->setColor(kYellow);
    // The target covers x 200 to 220 and y 20 to 40. To its left and above it, the popup covers x
    // 160 to 200 and y 40 to 70, with its middle at (180, 55).
    RectTransformExtensions::Snap(popup->rectTransform(), target->rectTransform());

    const Bitmap frame = Frame();
    platform::desktop_test::OfferToLookAt(frame);
    // The tint's 0.5 gives 0.25 squared and 0.125 cubed. The panel is sampled at y 145 because the
    // image in it ends at 140. Stars are 16 wide and 36 apart, and 16 + 4 * 36 fills the rating's
    // width of 160; the first has its middle at 190 + 8 = 198. The points below and to the right
    // of the popup lie just outside it, so a popup snapped to another side would fail there or at
    // its middle.
    const std::tuple<const char*, int, int, Color> points[] = {
        {"the panel", 80, 145, Color(1, 0.25f, 0.25f)},
        {"the image in it", 40, 70, Color(1, 0.125f, 0.125f)},
        {"the image in the nested group", 130, 70, Color(1, 0.5f, 0.5f)},
        {"the first star", 198, 124, kYellow},
        {"the third", 198 + 2 * 36, 124, kYellow},
        {"the fourth", 198 + 3 * 36, 124, kGrey},
        {"the popup", 180, 55, kYellow},
        {"below the popup", 180, 35, kGround},
        {"right of the popup", 205, 55, kGround},
        {"the target", 210, 30, kGrey}};
    for (const auto& [what, x, y, color] : points) EXPECT_THAT(frame.at(x, y), LooksLike(color)) << what;
}

}  // namespace
}  // namespace keln
