/*
 * Paints a small digit font into a texture, hands it to a number field as a sprite collection, and
 * checks in a screenshot that 1234567 is drawn with separators. The sample points lie on strokes
 * that a digit must have and on gaps where it must have none, so a wrong glyph, order or scale
 * shows up. Glyph rows, areas and screenshot pixels all count from the bottom.
 */
#include <gmock/gmock.h>

#include "framework/ui/images/plain_image.h"
#include "framework/ui/images/sprite_collection.h"
#include "framework/ui/number/number_field.h"
#include "framework/ui/register_types.h"
#include "platform/canvas/canvas.h"
#include "platform/desktop/desktop.h"
#include "platform/scene/scene.h"
#include "tests/platform/desktop/picture_checks.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

using platform::desktop_test::LooksLike;

constexpr Color kGround{0.1f, 0.1f, 0.15f}, kInk{1, 0.85f, 0.2f};
constexpr int kWidth = 12, kHeight = 20;

class Glyphs final : public SpriteCollection_Dll {};
class Field final : public NumberField_Dll {};
class Picture final : public PImage_Dll {};

/// Seven-segment digits and a comma, 12 by 20 each, side by side in one texture in strip order.
Ref<Glyphs> SegmentGlyphs() {
    // Segments a to g: top, upper right, lower right, bottom, lower left, upper left, middle.
    constexpr const char* kDigits[] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                       "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    // Eleven cells of 12 in a row: the ten digits, then the comma.
    Bitmap picture(kWidth * 11, kHeight);
    // Fills a box given inside one glyph's cell, with the upper bounds left out. For example,
    // fill(1, 8, 10, 10, 18) paints columns 20 and 21, rows 10 to 17.
    const auto fill = [&](int glyph, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) picture.at(glyph * kWidth + x, y) = Color32(kInk);
        }
    };
    for (int digit = 0; digit < 10; ++digit) {
        for (const char* segment = kDigits[digit]; *segment; ++segment) {
            // y counts from the bottom row of the bitmap.
            switch (*segment) {
                case 'a':
                    fill(digit, 2, 16, 10, 18);
                    break;
                case 'b':
                    fill(digit, 8, 10, 10, 18);
                    break;
                case 'c':
                    fill(digit, 8, 2, 10, 10);
                    break;
                case 'd':
                    fill(digit, 2, 2, 10, 4);
                    break;
                case 'e':
                    fill(digit, 2, 2, 4, 10);
                    break;
                case 'f':
                    fill(digit, 2, 10, 4, 18);
                    break;
                case 'g':
                    fill(digit, 2, 9, 10, 11);
                    break;
            }
        }
    }
    // The comma is cell 10 and reaches down to row 0, below the digits, whose lowest stroke starts
    // at row 2.
    fill(10, 4, 0, 7, 4);
    const Ref<PixelTexture> texture = Create<PixelTexture>(picture);
    const Ref<Glyphs> glyphs = Create<Glyphs>();
    for (int i = 0; i < 11; ++i) {
        auto info = std::make_shared<SpriteInfo>();
        info->sprite = Create<Sprite>(
            texture, SpriteLayout{.textureRect = {static_cast<float>(i * kWidth), 0, kWidth, kHeight}, .packed = true});
        // The key is the character a cell stands for, so this string must keep the order in which
        // the cells were painted.
        info->key = std::string(1, "0123456789,"[i]);
        glyphs->sprites.push_back(info);
    }
    return glyphs;
}

TEST(NumberFieldOnDevice, GlyphColumnsDrawTheNumberWithItsSeparators) {
    support::StartDrivenPlatform();
    RegisterUiTypes();
    Scene::Load("numbers");
    Desktop desktop{{.width = 240, .height = 80, .offscreen = true}};
    const Ref<RectTransform> root = RectTransform::Create("Canvas");
    root->sceneObject()->AddComponent<Canvas>();
    // Places by the left and bottom edges, so an area's numbers can be compared directly with
    // screenshot pixels.
    const auto place = [&](std::string name, Rect area) {
        const Ref<RectTransform> rect = RectTransform::Create(std::move(name), root);
        rect->PlaceFromEdge(RectEdge::Left, area.x, area.width);
        rect->PlaceFromEdge(RectEdge::Bottom, area.y, area.height);
        return rect;
    };
    const Ref<Picture> ground = place("ground", {0, 0, 240, 80})->sceneObject()->AddComponent<Picture>();
    ground->forceRebuild = true;
    ground->setColor(kGround);
    // Glyphs scaled 2: 24 by 40 cells, from x = 10, the window from y = 20 to 60.
    const Ref<Field> field = place("number", {10, 20, 220, 40})->sceneObject()->AddComponent<Field>();
    field->setAsset(SegmentGlyphs());
    // Drawn as "1,234,567": nine cells of 24 make 216, which fits in the field's width of 220.
    field->setValue(1234567);

    support::RunFrames(1);
    const Bitmap frame = desktop.Screenshot();
    platform::desktop_test::OfferToLookAt(frame);
    // Offsets inside a cell are glyph pixels times 2. The 1's stroke is at 17 / 2, column 8, and
    // (40 - 20) / 2, row 10, where segment b begins. The comma at 11 / 2 is column 5, row 1. The 2
    // has nothing at column 8, row 5, since it lacks segment c. The ninth cell ends at 10 + 216 =
    // 226, so 229 must show the ground.
    const std::tuple<const char*, int, int, Color> points[] = {
        {"the 1's right stroke", 10 + 17, 40, kInk},
        {"the 1 has no left stroke", 10 + 5, 30, kGround},
        {"the comma, low in the second cell", 24 + 10 + 11, 22, kInk},
        {"above the comma", 24 + 10 + 11, 45, kGround},
        {"the 2's middle bar", 48 + 10 + 12, 40, kInk},
        {"the 2 has no lower right stroke", 48 + 10 + 17, 30, kGround},
        {"past the ninth cell", 9 * 24 + 10 + 3, 40, kGround}};
    for (const auto& [what, x, y, color] : points) EXPECT_THAT(frame.at(x, y), LooksLike(color)) << what;
}

}  // namespace
}  // namespace keln
