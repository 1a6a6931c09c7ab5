#include <gmock/gmock.h>

#include <optional>

#include "framework/ui/images/image_base.h"
#include "framework/ui/images/plain_image.h"
#include "framework/ui/images/repeat_image.h"
#include "framework/ui/images/star_image.h"
#include "framework/ui/register_types.h"
#include "platform/canvas/canvas.h"
#include "platform/desktop/desktop.h"
#include "platform/scene/scene.h"
#include "tests/framework/ui/desktop/screen_fixture.h"
#include "tests/platform/desktop/picture_checks.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

using platform::desktop_test::LooksLike;

constexpr Color kGround{0.1f, 0.1f, 0.15f}, kGold{1, 0.8f, 0.3f}, kBlue{0.2f, 0.4f, 0.9f}, kGreen{0.2f, 0.7f, 0.3f},
    kYellow{1, 0.9f, 0.1f}, kGrey{0.5f, 0.5f, 0.5f}, kDot{0.6f, 0.1f, 0.5f};

using desktop_test::Picture;
class Rail final : public PRepeatImage_Dll {};
class Stars final : public PStar_Dll {};
class Gauge final : public ImageBase {};

/// 32 by 32: a rim 8 wide around a middle of its own colour, with a dot of 4 by 4 at the centre when asked.
Ref<Sprite> FramedSprite(Color middle, std::optional<Color> dot = {}) {
    Bitmap picture(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool rim = x < 8 || y < 8 || x >= 24 || y >= 24;
            const bool centre = x >= 14 && x < 18 && y >= 14 && y < 18;
            picture.at(x, y) = Color32(rim ? kGold : centre && dot ? *dot : middle);
        }
    }
    return Create<Sprite>(Create<PixelTexture>(picture),
                          SpriteLayout{.textureRect = {0, 0, 32, 32}, .border = {8, 8, 8, 8}});
}

/// Two disks of 24 pixels in one texture, the active one on the left.
std::pair<Ref<Sprite>, Ref<Sprite>> Disks() {
    Bitmap picture(64, 32);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 56; ++x) {
            const Vector2 centre = x < 32 ? Vector2(12, 12) : Vector2(44, 12);
            if (Distance(Vector2(x + 0.5f, y + 0.5f), centre) <= 11) {
                picture.at(x, y) = Color32(x < 32 ? kYellow : kGrey);
            }
        }
    }
    const Ref<PixelTexture> texture = Create<PixelTexture>(picture);
    return {Create<Sprite>(texture, SpriteLayout{.textureRect = {0, 0, 24, 24}, .packed = true}),
            Create<Sprite>(texture, SpriteLayout{.textureRect = {32, 0, 24, 24}, .packed = true})};
}

/// Each image on a screen of 360 by 160, drawn by the real driver offscreen.
class SpriteImagesOnDevice : public desktop_test::ScreenOnDevice {
protected:
    SpriteImagesOnDevice() : ScreenOnDevice(360, 160, kGround) {}
};

TEST_F(SpriteImagesOnDevice, PlainRepeatedAndStarImagesDrawWhereTheirMeshesSay) {
    // A sliced frame from x = 20 to 220, cut at 60% of its width.
    const Ref<Picture> bar = Place<Picture>("bar", {20, 90, 200, 50});
    bar->setSprite(FramedSprite(kBlue));
    bar->useSlice = true;
    bar->setFillMethod(FillMethod::Horizontal);
    bar->setFillAmount(0.6f);
    // Tiles of 16 with gaps of 6 inside a frame, from x = 20 to 220.
    const Ref<Rail> rail = Place<Rail>("rail", {20, 20, 200, 50});
    rail->setSprite(FramedSprite(kGreen));
    rail->setInterval(6);
    // Seven places in rows of three, four of them active.
    const Ref<Stars> stars = Place<Stars>("stars", {240, 20, 100, 120});
    const auto [active, base] = Disks();
    stars->setSprite(active);
    stars->setBaseSprite(base);
    stars->SetValue(4, 7);
    stars->setMaxColumn(3);

    const Bitmap frame = Frame();
    platform::desktop_test::OfferToLookAt(frame);
    const std::tuple<const char*, int, int, Color> points[] = {
        {"the bar's left rim", 24, 115, kGold},
        {"its middle", 60, 115, kBlue},
        {"just inside the cut", 139, 115, kBlue},
        {"just past it", 141, 115, kGround},
        {"the rail's left rim", 24, 45, kGold},
        {"its first tile", 30, 45, kGreen},
        {"the first gap", 46, 45, kGround},
        {"the second tile", 50, 45, kGreen},
        {"the rail's top rim, over the gap", 46, 66, kGold},
        {"the first place", 252, 128, kYellow},
        {"the fourth, first in the second row", 252, 80, kYellow},
        {"the fifth", 290, 80, kGrey},
        {"the seventh, first in the last row", 252, 32, kGrey},
        {"where an eighth would be", 328, 32, kGround}};
    for (const auto& [what, x, y, color] : points) EXPECT_THAT(frame.at(x, y), LooksLike(color)) << what;
}

TEST_F(SpriteImagesOnDevice, SlicedTiledAndRadialImagesDrawWhereTheirMeshesSay) {
    // A sliced frame 100 wide; a tiled one, each tile 16 by 16 with a dot at its centre, the first at (146, 46); and
    // a dial 60% full, clockwise from the top, centred at (300, 80), which ends 216 degrees round, in its lower left.
    const Ref<Gauge> sliced = Place<Gauge>("sliced", {10, 30, 100, 100});
    sliced->setSprite(FramedSprite(kBlue));
    sliced->setType(ImageBase::Type::Sliced);
    const Ref<Gauge> tiled = Place<Gauge>("tiled", {130, 30, 100, 100});
    tiled->setSprite(FramedSprite(kGreen, kDot));
    tiled->setType(ImageBase::Type::Tiled);
    const Ref<Gauge> dial = Place<Gauge>("dial", {250, 30, 100, 100});
    dial->setSprite(Create<Sprite>(PixelTexture::White()));
    dial->setColor(kYellow);
    dial->setType(ImageBase::Type::Filled);
    dial->setFillOrigin(2);
    dial->setFillAmount(0.6f);

    const Bitmap frame = Frame();
    platform::desktop_test::OfferToLookAt(frame);
    const std::tuple<const char*, int, int, Color> points[] = {
        {"the sliced rim", 14, 80, kGold},
        {"its stretched middle", 60, 80, kBlue},
        {"the tiled rim", 134, 80, kGold},
        {"a tile", 140, 40, kGreen},
        {"its dot", 146, 46, kDot},
        {"the dot of the tile above and to the right", 162, 62, kDot},
        {"between them", 154, 54, kGreen},
        {"the dial's first quarter", 330, 110, kYellow},
        {"its second", 330, 50, kYellow},
        {"its third, before the cut", 295, 40, kYellow},
        {"its third, past the cut", 262, 70, kGround},
        {"its empty last quarter", 270, 110, kGround}};
    for (const auto& [what, x, y, color] : points) EXPECT_THAT(frame.at(x, y), LooksLike(color)) << what;
}

}  // namespace
}  // namespace keln
