/*
 * Draws a two-glyph text label through the real desktop driver offscreen and compares single
 * pixels of the screenshot with the expected colours. One texture holds both glyphs as plain
 * blocks of colour, so a sampled pixel tells which glyph covers it. The label hangs under a board
 * that carries the mesh components, and the camera, glyphs and text must all be in place before
 * the one frame that is run and captured.
 */
#include <gmock/gmock.h>

#include "framework/ui/register_types.h"
#include "framework/ui/scene/scene_canvas.h"
#include "framework/ui/scene/text3d.h"
#include "platform/desktop/desktop.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "tests/platform/desktop/picture_checks.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

using platform::desktop_test::LooksLike;

constexpr Color kGrey{0.3f, 0.3f, 0.3f}, kRed{0.8f, 0.1f, 0.1f}, kBlue{0.1f, 0.2f, 0.8f};

class Board final : public SceneCanvas_Dll {};
class Label final : public Text3D_Dll {};
class Glyphs final : public SpriteCollection_Dll {};

// A screen of 120 by 60 that shows 12 by 6 units: the glyph of 1 (20 by 30 pixels) and of 2 (16 by 30), at size 100,
// make a line 3.6 units wide and 3 high centred on its anchor at (1, 0, 0): from x = 52 to 88 and y = 15 to 45.
TEST(SceneTextOnDevice, GlyphsFaceTheCameraAroundTheirAnchor) {
    support::StartDrivenPlatform();
    RegisterUiTypes();
    Scene::Load("scene text");
    Desktop desktop({.width = 120, .height = 60, .offscreen = true});
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->orthographic = true;
    // The size is half the visible height: 6 units over 60 pixels make 10 pixels per unit, so the
    // 120 pixels of width show 12 units.
    camera->orthographicSize = 3;
    camera->backgroundColor = kGrey;
    camera->transform()->setPosition({0, 0, -10});

    Bitmap picture(36, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 36; ++x) picture.at(x, y) = Color32(x < 20 ? kRed : kBlue);
    }
    const Ref<PixelTexture> texture = Create<PixelTexture>(picture);
    const Ref<Glyphs> glyphs = Create<Glyphs>();
    // The second rectangle starts at x = 20, where the first ends and the texture turns from red
    // to blue; 20 + 16 fills its width of 36.
    for (const auto& [key, rect] : {std::pair("1", Rect{0, 0, 20, 30}), std::pair("2", Rect{20, 0, 16, 30})}) {
        auto info = std::make_shared<SpriteInfo>();
        info->sprite = Create<Sprite>(texture, SpriteLayout{.textureRect = rect, .packed = true});
        info->rect = rect;
        info->key = key;
        glyphs->sprites.push_back(info);
    }

    const Ref<SceneObject> board = SceneObject::Create("board");
    board->AddComponent<MeshFilter>();
    board->AddComponent<MeshRenderer>();
    board->AddComponent<Board>();
    const Ref<SceneObject> text = SceneObject::Create("label");
    text->transform()->SetParent(board->transform());
    // With 10 pixels per unit and the screen's middle at x = 60, the anchor lands on x = 70,
    // halfway between 52 and 88.
    text->transform()->setPosition({1, 0, 0});
    const Ref<Label> label = text->AddComponent<Label>();
    label->setSpriteCollection(glyphs);
    label->setText("12");

    support::RunFrames(1);
    const Bitmap frame = desktop.Screenshot();
    platform::desktop_test::OfferToLookAt(frame);
    // The glyphs meet at x = 52 + 20 = 72, so 60 and 80 lie well inside one each. The grey points
    // lie 3 or 4 pixels outside the line, which catches a line that is shifted or too large.
    const std::tuple<const char*, int, int, Color> points[] = {{"the glyph of 1", 60, 30, kRed},
                                                               {"the glyph of 2", 80, 30, kBlue},
                                                               {"left of the line", 48, 30, kGrey},
                                                               {"above it", 60, 48, kGrey},
                                                               {"right of it", 92, 30, kGrey}};
    for (const auto& [what, x, y, color] : points) EXPECT_THAT(frame.at(x, y), LooksLike(color)) << what;
}

}  // namespace
}  // namespace keln
