/*
 * Checks pixels on the processor's side: sampling and wrapping, bounds and readability, PNG in
 * both directions, blits without a graphics device, and the arithmetic of a trimmed sprite. Row 0
 * is the bottom row throughout, while PNG stores its top row first, so decoding and encoding have
 * to turn the picture over. Most tests start from the same picture of four different pixels, in
 * which a swapped axis or a shifted row shows at once.
 */
#include "platform/graphics/texture.h"

#include <gmock/gmock.h>

#include "platform/graphics/blit.h"
#include "platform/graphics/sprite.h"
#include "tests/support/error_of.h"
#include "tests/support/peer.h"

namespace platform {
namespace {

using support::ErrorOf;

// The alpha of 0.2 is 51 in a byte, which survives the way there and back exactly.
constexpr Color kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1), kFaint(1, 1, 1, 0.2f);

/// Red and green at the bottom; blue and faint white above.
Ref<PixelTexture> FourPixels() {
    const Ref<PixelTexture> texture = Create<PixelTexture>(2, 2);
    texture->SetPixels({0, 0, 2, 2}, std::vector{kRed, kGreen, kBlue, kFaint});
    return texture;
}

TEST(Texture, BilinearSampleBlendsAroundPixelCentresAndFollowsTheWrapMode) {
    const Ref<PixelTexture> texture = FourPixels();
    // Pixel centres lie at 0.25 and 0.75, so here one pixel counts alone.
    EXPECT_EQ(texture->SampleBilinear(0.25f, 0.25f), kRed);
    // 0.375 * 2 - 0.5 = 0.25, a quarter of the way from red to green.
    EXPECT_EQ(texture->SampleBilinear(0.375f, 0.25f), Color(0.75f, 0.25f, 0));
    // Halfway between red and the pixel to its left, which wraps round to green.
    EXPECT_EQ(texture->SampleBilinear(0, 0.25f), Color(0.5f, 0.5f, 0));
    // Wrapped, (-1, 2) is (1, 0). Clamped, further down, it is (0, 1), which is blue.
    EXPECT_EQ(texture->GetPixel(-1, 2), kGreen);

    texture->wrapMode = WrapMode::Clamp;
    EXPECT_EQ(texture->SampleBilinear(0, 0.25f), kRed);
    // Coordinates must be limited before they become integers, since converting infinity or 1e30
    // is undefined.
    EXPECT_EQ(texture->SampleBilinear(-INFINITY, 1e30f), kBlue);
    EXPECT_EQ(texture->GetPixel(-1, 2), kBlue);
    EXPECT_NO_THROW(texture->SampleBilinear(NAN, NAN));
}

TEST(Texture, RefusesWhatDoesNotFitAndWhatIsNotReadable) {
    const Ref<PixelTexture> texture = FourPixels();
    EXPECT_THROW(Create<PixelTexture>(0, 4), OutOfRangeError);
    EXPECT_THROW(Create<RenderTexture>(4, kMaxPictureSide + 1), OutOfRangeError);
    EXPECT_THROW(texture->SetPixel(2, 0, kRed), OutOfRangeError);
    // 1 + INT32_MAX overflows 32 bits, so a check that adds them that way could let the rectangle
    // pass.
    EXPECT_THROW(texture->GetPixels({1, 0, INT32_MAX, 1}), OutOfRangeError);
    EXPECT_THROW(texture->SetPixels({0, 0, 2, 1}, std::vector{kBlue}), ArgumentError);
    // The refused writes above have changed nothing.
    EXPECT_EQ(texture->GetPixels({0, 0, 2, 1}), (std::vector{kRed, kGreen}));

    texture->setName("icon");
    texture->isReadable = false;
    EXPECT_EQ(ErrorOf([&] { texture->SampleBilinear(0, 0); }), "The texture \"icon\" is not readable.");
    EXPECT_THROW(texture->EncodePng(), InvalidOperationError);
}

TEST(Texture, OneChannelReadsAsWhiteAndKeepsItsPixelsWhenResized) {
    // Only alpha is kept: 255, 255 in the lower row and 255, 51 in the upper.
    const Ref<PixelTexture> texture = Create<PixelTexture>(FourPixels()->ReadPixels(), PixelFormat::Alpha8);
    texture->Resize(3, 2);
    // The new column is zero, and each row keeps its place although the row length went from 2 to
    // 3 bytes.
    EXPECT_THAT(Bytes(texture->bytes().begin(), texture->bytes().end()), testing::ElementsAre(255, 255, 0, 255, 51, 0));
    EXPECT_EQ(texture->GetPixel(1, 1), kFaint);
}

TEST(Bitmap, DecodesAPngThatPythonWroteWithItsFirstRowAtTheTop) {
    // Written by other code than the platform's own encoder, so that a mistake shared by encoder
    // and decoder cannot hide. Each row starts with a filter byte of 0; the first is red and the
    // second blue.
    const std::string file = support::RunPython(R"(
import struct, sys, zlib
def chunk(kind, data): return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
rows = bytes([0, 255, 0, 0]) + bytes([0, 0, 0, 255])
sys.stdout.buffer.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 1, 2, 8, 2, 0, 0, 0)) +
                        chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
)");
    const Bitmap picture = Bitmap::Decode(AsBytes(file));
    EXPECT_EQ(picture.at(0, 1), Color32(kRed));
    EXPECT_EQ(picture.at(0, 0), Color32(kBlue));

    // The signature and header take 33 bytes, so 45 cuts the file within its compressed pixels.
    EXPECT_THROW(Bitmap::Decode(AsBytes(file.substr(0, 45))), FormatError);
    EXPECT_THROW(Bitmap::Decode(AsBytes("GIF89a")), FormatError);
    EXPECT_THROW(Bitmap::Decode({}), FormatError);
}

TEST(Bitmap, SurvivesEncodingAsPng) {
    const Ref<PixelTexture> texture = FourPixels();
    EXPECT_TRUE(std::ranges::equal(Bitmap::Decode(texture->EncodePng()).pixels(), texture->ReadPixels().pixels()));
}

TEST(Blit, CopiesAndStretchesWithNoDevice) {
    const Ref<PixelTexture> source = FourPixels();
    source->filterMode = FilterMode::Point;
    // A blit still works from a texture whose pixels may not be read by callers.
    source->isReadable = false;
    const Ref<RenderTexture> canvas = Create<RenderTexture>(8, 4);
    // The last rectangle picks the right half of the canvas, x from 4 to 7, where each source
    // pixel covers 2 by 2.
    Blit::Draw(source, canvas, {}, 0, {0.5f, 0, 0.5f, 1});
    const Bitmap drawn = canvas->ReadPixels();
    EXPECT_EQ(drawn.at(3, 0), Color32());
    EXPECT_EQ(drawn.at(5, 1), Color32(kRed));
    EXPECT_EQ(drawn.at(6, 2), Color32(kFaint));

    const Ref<PixelTexture> strip = Create<PixelTexture>(3, 1);
    const uint64_t revision = strip->revision();
    Blit::CopyRegion(canvas, {5, 0, 2, 1}, strip, 0, 0);
    // Source and target overlap. Copying pixel by pixel from the left would overwrite green before
    // it was read and give three reds.
    Blit::CopyRegion(strip, {0, 0, 2, 1}, strip, 1, 0);
    EXPECT_EQ(strip->GetPixels({0, 0, 3, 1}), (std::vector{kRed, kRed, kGreen}));
    EXPECT_GT(strip->revision(), revision);

    EXPECT_THROW(Blit::CopyRegion(source, {0, 0, 2, 1}, strip, 2, 0), OutOfRangeError);
    EXPECT_THROW(Blit::Draw(canvas, canvas), ArgumentError);
    EXPECT_THROW(Blit::Draw(source, canvas, {}, 1), OutOfRangeError);
}

TEST(Sprite, TrimmedSpriteMeasuresItsBorderFromTheWholePicture) {
    const Ref<PixelTexture> texture = Create<PixelTexture>(128, 64);
    const Ref<Sprite> sprite = Create<Sprite>(
        texture,
        SpriteLayout{
            .textureRect = {32, 16, 32, 16}, .pivot = {0.5f, 0}, .border = {12, 1, 8, 6}, .padding = {4, 3, 0, 2}});
    // The padding is added back round the trimmed part: 32 - 4 = 28, 16 - 3 = 13, 4 + 32 + 0 = 36
    // and 3 + 16 + 2 = 21.
    EXPECT_EQ(sprite->rect(), Rect(28, 13, 36, 21));
    EXPECT_EQ(sprite->pivot(), Vector2(18, 0));
    EXPECT_EQ(sprite->minSize(), Vector2(20, 7));
    EXPECT_EQ(sprite->outerUv(), Vector4(32 / 128.f, 16 / 64.f, 64 / 128.f, 32 / 64.f));
    // Borders count from the whole picture: left 28 + 12 = 40, right 64 - 8 = 56, top 34 - 6 = 28.
    // The bottom, 13 + 1 = 14, falls in the trimmed margin and is held at 16.
    EXPECT_EQ(sprite->innerUv(), Vector4(40 / 128.f, 16 / 64.f, 56 / 128.f, 28 / 64.f));

    // The first is one pixel too wide, as 100 + 29 = 129 exceeds 128.
    for (const SpriteLayout& bad :
         {SpriteLayout{.textureRect = {100, 0, 29, 1}}, SpriteLayout{.textureRect = {NAN, 0, 1, 1}},
          SpriteLayout{.pixelsPerUnit = 0}, SpriteLayout{.border = {-1, 0, 0, 0}}}) {
        EXPECT_THROW(Create<Sprite>(texture, bad), ArgumentError);
    }
}

}  // namespace
}  // namespace platform
