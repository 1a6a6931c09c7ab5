/*
 * Draws four effects side by side on a 400 by 160 screen, moves the clock to 1.2 s and compares
 * single pixels of a screenshot with colours worked out by hand. The scene is built from
 * one-colour sprites, so a pixel's colour depends on the effect and not on where the sprite is
 * sampled. Areas and sample points both count from the lower left corner.
 */
#include <gmock/gmock.h>

#include "framework/ui/effects/effect_shaders.h"
#include "framework/ui/effects/ghost_tail.h"
#include "framework/ui/effects/pixel_disper_image.h"
#include "framework/ui/images/plain_image.h"
#include "framework/ui/modifiers/float_material.h"
#include "framework/ui/modifiers/image_blend_mode.h"
#include "framework/ui/modifiers/transparent_mask.h"
#include "framework/ui/register_types.h"
#include "platform/canvas/canvas.h"
#include "platform/desktop/desktop.h"
#include "platform/device/frame_time.h"
#include "platform/scene/scene.h"
#include "tests/framework/ui/desktop/screen_fixture.h"
#include "tests/platform/desktop/picture_checks.h"
#include "tests/support/driven_frames.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using platform::desktop_test::LooksLike;

constexpr Color kGround{0.1f, 0.1f, 0.15f}, kRed{0.6f, 0.1f, 0.1f}, kBlue{0.1f, 0.1f, 0.6f}, kWhite{1, 1, 1};

using desktop_test::Picture;
class Tail final : public UIGhostTail_Dll {};
class Disper final : public PixelDisperImage_Dll {};
class Additive final : public PImageBlendMode_Dll {};
class Flowing final : public PFloatMaterial_Dll {};
class Masked final : public PTransparentMask_Dll {};

Ref<Sprite> Plain(Color color, int size = 32) {
    Bitmap picture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) picture.at(x, y) = Color32(color);
    }
    return Create<Sprite>(Create<PixelTexture>(picture));
}

/// A disk on a clear ground, for a mask.
Ref<Sprite> Disk() {
    Bitmap picture(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Measured from pixel centres, hence the 0.5. A radius of 14 in a 32 pixel square
            // leaves a clear margin of 2 on each side.
            const bool inside = Distance(Vector2(x + 0.5f, y + 0.5f), Vector2(16, 16)) <= 14;
            picture.at(x, y) = inside ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 0);
        }
    }
    return Create<Sprite>(Create<PixelTexture>(picture));
}

class EffectsOnDevice : public desktop_test::ScreenOnDevice {
protected:
    EffectsOnDevice() : ScreenOnDevice(400, 160, kGround) {
        // Lets the second and third sets of texture coordinates through to the shaders; a canvas
        // does not pass them on unless asked.
        canvas->additionalShaderChannels = ShaderChannels::Uv1 | ShaderChannels::Uv2;
    }
};

TEST_F(EffectsOnDevice, EffectsAndModifiersDrawWhatTheirShadersSay) {
    // The tail and the cells stand where the game clock since the process began puts them.
    support::InOwnProcess([&] {
        // A ghost tail round a box of 100 by 50 from (20, 90): at 1.2 s it runs along the top and down the right side.
        const Ref<Tail> tail = Place<Tail>("tail", {20, 90, 100, 50});
        tail->setSprite(Plain(kWhite));
        tail->thickness = 10;
        // Pixel cells half way through moving 40 units to the right, so moved by 20 and half faded: the gradient starts
        // every cell at once.
        const Ref<Disper> cells = Place<Disper>("cells", {20, 10, 60, 60});
        cells->shader = Shader::Find(EffectShaders::kPixelDisper);
        cells->pixels = {4, 4};
        cells->distance = {40, 0};
        cells->ratio = 0.25f;
        cells->endColor = {1, 1, 1, 1};
        cells->gradient = Plain(Color(0, 0, 0))->texture();
        cells->mask = Plain(Color(1, 1, 1))->texture();
        cells->setSprite(Plain(kBlue));
        // Red added onto a blue panel.
        Place<Picture>("panel", {160, 90, 80, 50})->setSprite(Plain(kBlue));
        const Ref<Picture> glow = Place<Picture>("glow", {180, 100, 40, 30});
        glow->setSprite(Plain(kRed));
        // With a destination factor of One the panel below is kept in full and the red is added:
        // (0.6, 0.1, 0.1) + (0.1, 0.1, 0.6) = (0.7, 0.2, 0.7).
        glow->sceneObject()->AddComponent<Additive>()->dest = BlendFactor::One;
        // A red square cut to a disk.
        const Ref<Picture> masked = Place<Picture>("masked", {160, 10, 60, 60});
        masked->setSprite(Plain(kRed));
        const Ref<Masked> mask = masked->sceneObject()->AddComponent<Masked>();
        // Kept off while sprite and shader are set, so that it comes on with both in place.
        mask->setEnabled(false);
        mask->sprite = Disk();
        mask->setShader(Shader::Find(EffectShaders::kTransparentMask));
        mask->setEnabled(true);
        // A flowing light on a blue bar.
        const Ref<Picture> bar = Place<Picture>("bar", {260, 40, 120, 80});
        bar->setSprite(Plain(kBlue));
        const Ref<Flowing> light = bar->sceneObject()->AddComponent<Flowing>();
        light->largeWidth = 0.002f;
        light->setFloatColor({1, 1, 0.5f, 1});

        // One frame first, then steps of at most 0.25 s, the last one cut short to land on 1.2 s.
        // The margin of 1e-9 keeps a rounding remainder from causing one more tiny step.
        support::RunFrames(1);
        while (Time::time() < 1.2 - 1e-9) support::RunFrames(1, std::min(0.25, 1.2 - Time::time()));
        const Bitmap frame = desktop.Screenshot();
        platform::desktop_test::OfferToLookAt(frame);
        // The cells began at x 20 to 80 and now cover 40 to 100, so 90 is newly covered and 25 is
        // bare again. Half faded, their blue is (0.15 + 0.6) / 2 = 0.375. The tail's box spans x
        // 20 to 120 and y 90 to 140, which puts (100, 140) on its top edge and (20, 115) on its
        // left. The corner at (163, 13) maps to about (1.9, 1.9) in the disk's picture, some 20
        // from the centre and so outside the radius of 14.
        const std::tuple<const char*, int, int, Color> points[] = {
            {"the tail along the top", 100, 140, kWhite},
            {"the tail down the right side", 120, 135, kWhite},
            {"where the tail has not reached", 20, 115, kGround},
            {"the cells, half way and half faded", 90, 40, Color(0.1f, 0.1f, 0.375f)},
            {"where the cells were", 25, 40, kGround},
            {"the panel", 165, 95, kBlue},
            {"red added onto it", 200, 115, kRed + kBlue},
            {"the middle of the disk", 190, 40, kRed},
            {"the square's corner, cut away", 163, 13, kGround},
            {"the bar away from the light", 265, 45, kBlue}};
        // EXPECT and not ASSERT, so one wrong point does not hide the others.
        for (const auto& [what, x, y, color] : points) EXPECT_THAT(frame.at(x, y), LooksLike(color)) << what;
    });
}

}  // namespace
}  // namespace keln
