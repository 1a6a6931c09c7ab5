#include "framework/foundation/math/texture_copier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/foundation/math/shader_property.h"
#include "platform/graphics/blit.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"

namespace keln {
namespace {

namespace TC = TextureCopier;

constexpr Color32 kGround(10, 20, 30, 255);
constexpr Color kRed(1, 0, 0, 1);

class Copier : public ::testing::Test {
protected:
    void SetUp() override { support::StartDrivenPlatform(); }

    /// A target of 8 by 6 in one colour.
    static Ref<RenderTexture> Ground() {
        const Ref<RenderTexture> target = Create<RenderTexture>(8, 6);
        Blit::Draw(Create<PixelTexture>(Bitmap(1, 1, kGround)), target);
        return target;
    }

    /// Every pixel inside `area` is `inside`, every other one the ground.
    static void ExpectOnly(const Bitmap& picture, PixelRect area, Color32 inside) {
        for (int32_t y = 0; y < picture.height(); ++y) {
            for (int32_t x = 0; x < picture.width(); ++x) {
                const bool in = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
                EXPECT_EQ(picture.at(x, y), in ? inside : kGround) << x << ", " << y;
            }
        }
    }
};

TEST_F(Copier, GlBlitChangesExactlyItsTargetPixels) {
    const Ref<RenderTexture> target = Ground();
    const Ref<PixelTexture> red = Create<PixelTexture>(Bitmap(2, 2, Color32(kRed)));
    TC::GlBlit({2, 1, 3, 4}, red, target);
    ExpectOnly(target->ReadPixels(), {2, 1, 3, 4}, Color32(kRed));
}

TEST_F(Copier, WithoutADeviceTheBlitsAndClearsChangeExactlyTheirPixels) {
    const Ref<PixelTexture> red = Create<PixelTexture>(Bitmap(2, 2, Color32(kRed)));
    Ref<RenderTexture> target = Ground();
    TC::GraphicBlit({2, 1, 3, 4}, red, target);
    ExpectOnly(target->ReadPixels(), {2, 1, 3, 4}, Color32(kRed));

    target = Ground();
    TC::ClearWithGraphicBlit({1, 2, 4, 3}, target);
    ExpectOnly(target->ReadPixels(), {1, 2, 4, 3}, Color32(0, 0, 0, 0));

    target = Ground();
    TC::ClearWithGraphicBlit({0, 0, 3, 6}, target, Color(0, 0, 1, 1));
    ExpectOnly(target->ReadPixels(), {0, 0, 3, 6}, Color32(0, 0, 255, 255));
}

TEST_F(Copier, WithoutADeviceAShaderOfOtherWorkIsAnError) {
    const Ref<PixelTexture> red = Create<PixelTexture>(Bitmap(2, 2, Color32(kRed)));
    const Ref<RenderTexture> target = Ground();
    const Ref<Material> other = Create<Material>(TC::copyMaterial()->shader);
    const std::string needed = "Drawing with the material " + other->name() + ", pass 0, needs a graphics device";
    EXPECT_EQ(support::ErrorOf([&] { TC::GraphicBlit({0, 0, 8, 6}, red, target, other); }), needed);
    EXPECT_EQ(support::ErrorOf([&] { TC::GlBlit({0, 0, 8, 6}, red, target, other); }), needed);
    ExpectOnly(target->ReadPixels(), {}, kGround);
    // The materials that only copy are drawn by the platform.
    TC::GlBlit({0, 0, 8, 6}, red, target, TC::copyMaterial());
    ExpectOnly(target->ReadPixels(), {0, 0, 8, 6}, Color32(kRed));
}

TEST_F(Copier, GraphicBlitPlacesTheUnitQuadOnItsRectangle) {
    const Ref<RenderTexture> target = Create<RenderTexture>(8, 6);
    const Ref<PixelTexture> source = Create<PixelTexture>(2, 2);
    TC::GraphicBlit({0, 0, 8, 6}, source, target);
    const Ref<Material> material = TC::graphic_blit_mat();
    EXPECT_EQ(material->shader->name(), TC::kBlitShader);
    const Matrix4x4 whole = material->GetMatrix(TC::ImageMVP());
    EXPECT_EQ(whole.row(0), Vector4(2, 0, 0, -1));
    EXPECT_EQ(whole.row(1), Vector4(0, 2, 0, -1));
    EXPECT_EQ(whole.row(2), Vector4(0, 0, 1, -1));
    EXPECT_EQ(whole.row(3), Vector4(0, 0, 0, 1));
    EXPECT_EQ(material->GetTexture(ShaderProperty::ids().MainTex), Ref<Texture>(source));

    TC::GraphicBlit({2, 3, 4, 3}, source, target);
    const Matrix4x4 part = material->GetMatrix(TC::ImageMVP());
    EXPECT_EQ(part.MultiplyPoint({0, 0, 0}), Vector3(2.0f * 2 / 8 - 1, 2.0f * 3 / 6 - 1, -1));
    EXPECT_EQ(part.MultiplyPoint({1, 1, 0}), Vector3(2.0f * 6 / 8 - 1, 1, -1));

    // A destroyed material is made again.
    DestroyImmediate(material);
    EXPECT_TRUE(TC::graphic_blit_mat());
    EXPECT_EQ(TC::copyMaterial()->shader->name(), TC::kCopyShader);
}

TEST_F(Copier, ClearWithAColourFillsTheSharedTexture) {
    const Ref<RenderTexture> target = Create<RenderTexture>(4, 4);
    TC::ClearWithGraphicBlit({0, 0, 4, 4}, target, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(TC::color_tex()->GetPixel(1, 1), Color(0, 0, 0, 128.0f / 255));
    EXPECT_EQ(TC::graphic_blit_mat()->GetTexture(ShaderProperty::ids().MainTex), Ref<Texture>(TC::color_tex()));
    // Next to nothing counts as the transparent clear, which leaves the colour texture alone.
    TC::ClearWithGraphicBlit({0, 0, 4, 4}, target, Color(0, 0, 0, 0.000001f));
    EXPECT_EQ(TC::graphic_blit_mat()->GetTexture(ShaderProperty::ids().MainTex), Ref<Texture>(TC::clear_tex()));
    EXPECT_EQ(TC::clear_tex()->GetPixel(0, 1), Color::kClear);
    EXPECT_EQ(TC::color_tex()->GetPixel(0, 0), Color(0, 0, 0, 128.0f / 255));
    EXPECT_EQ(TC::color_tex()->wrapMode, WrapMode::Clamp);
}

TEST_F(Copier, CopyTextureTakesWholePixelsAndChangesOnlyTheLandingRegion) {
    Bitmap pattern(4, 4);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) pattern.at(x, y) = Color32(uint8_t(x * 60), uint8_t(y * 60), 0, 255);
    }
    const Ref<PixelTexture> source = Create<PixelTexture>(pattern);
    const Ref<PixelTexture> target = Create<PixelTexture>(Bitmap(5, 5, kGround));
    const uint64_t revision = target->revision();
    TC::CopyTexture(source, {1.7f, 0, 2.9f, 2}, target, {2.9f, 1.2f, 2.5f, 2}, true);
    const Bitmap copied = target->ReadPixels();
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            const bool in = x >= 2 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(copied.at(x, y), in ? pattern.at(x - 1, y - 1) : kGround) << x << ", " << y;
        }
    }
    EXPECT_GT(target->revision(), revision);
    EXPECT_NE(support::ErrorOf([&] {
                  TC::CopyTexture(source, {3, 3, 2, 2}, target, {0, 0, 2, 2}, false);
              }),
              "no error");
    // The pixel copy writes a rectangle of the source's size.
    EXPECT_EQ(support::ErrorOf([&] {
                  TC::CopyTexture(source, {0, 0, 2, 2}, target, {0, 0, 3, 2}, false);
              }),
              "The rectangle copied into is 3 by 2 pixels, the one copied 2 by 2");
}

}  // namespace
}  // namespace keln
