/*
 * Draws with the texture copier on an offscreen desktop and reads the target back, to show that
 * the pixels of the given rectangle change and no others. The fixture paints the target in the
 * ground colour before each test, and ExpectOnly compares the whole picture with that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/foundation/math/texture_copier.h"
#include "platform/desktop/desktop.h"
#include "platform/graphics/blit.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

namespace TC = TextureCopier;

constexpr Color32 kGround(10, 20, 30, 255);
constexpr Color32 kRed(255, 0, 0, 255);

/// Blits on the real device, into a target of 16 by 12 in one colour.
class CopierOnDevice : public ::testing::Test {
protected:
    CopierOnDevice() {
        support::StartDrivenPlatform();
        target = Create<RenderTexture>(16, 12);
        Blit::Draw(Create<PixelTexture>(Bitmap(1, 1, kGround)), target);
    }

    /// Every pixel inside `area` is `inside`, every other one the ground.
    void ExpectOnly(PixelRect area, Color32 inside) const {
        const Bitmap picture = target->ReadPixels();
        int wrong = 0;
        for (int32_t y = 0; y < picture.height(); ++y) {
            for (int32_t x = 0; x < picture.width(); ++x) {
                // The far edges are exclusive: {3, 2, 5, 4} covers x 3 to 7 and y 2 to 5.
                const bool in = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
                if (picture.at(x, y) != (in ? inside : kGround)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // Members are built before the constructor body runs and destroyed in reverse order, so the
    // desktop is there before the target is made.
    Desktop desktop{{.width = 40, .height = 40, .offscreen = true}};
    Ref<RenderTexture> target;
};

TEST_F(CopierOnDevice, GraphicBlitChangesExactlyItsTargetPixels) {
    ExpectOnly({0, 0, 0, 0}, kGround);
    TC::GraphicBlit({3, 2, 5, 4}, Create<PixelTexture>(Bitmap(2, 2, kRed)), target);
    ExpectOnly({3, 2, 5, 4}, kRed);
}

TEST_F(CopierOnDevice, ClearsFillTheirRectangleOnly) {
    TC::ClearWithGraphicBlit({4, 4, 8, 2}, target, Color(0, 1, 0, 1));
    ExpectOnly({4, 4, 8, 2}, Color32(0, 255, 0, 255));
    // This alpha becomes 0 in eight bits. The clear must still overwrite the green, which a draw
    // blended by alpha would leave in place.
    TC::ClearWithGraphicBlit({4, 4, 8, 2}, target, Color(0, 0, 0, 0.000001f));
    ExpectOnly({4, 4, 8, 2}, Color32(0, 0, 0, 0));
}

TEST_F(CopierOnDevice, GlBlitWithTheCopyMaterialChangesExactlyItsTargetPixels) {
    TC::GlBlit({8, 0, 8, 6}, Create<PixelTexture>(Bitmap(2, 2, kRed)), target, TC::copyMaterial());
    ExpectOnly({8, 0, 8, 6}, kRed);
}

}  // namespace
}  // namespace keln
