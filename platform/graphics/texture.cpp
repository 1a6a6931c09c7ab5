/*
 * Holds pixel textures as packed rows of bytes, bottom row first, and converts single pixels to
 * and from colours in `Load` and `Store`. These two check nothing: the public functions test
 * readability, and bounds for areas, before calling them, while `GetPixel` and sampling bring
 * coordinates into range through `Wrap`. Writing colours leaves the revision alone until `Apply`,
 * which `Resize` calls itself. A render texture leaves reading to the installed device, if there
 * is one.
 */
#include "platform/graphics/texture.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstring>

#include "platform/core/error.h"
#include "platform/graphics/graphics_device.h"

namespace platform {
namespace {

int32_t Wrap(int64_t index, int32_t length, WrapMode mode) {
    if (mode == WrapMode::Clamp) return static_cast<int32_t>(std::clamp<int64_t>(index, 0, length - 1));
    // The remainder of a negative number is negative or zero, hence the added length. For length
    // 4, index -1 gives -1, then 3; index 5 gives 1, then 5, then 1.
    return static_cast<int32_t>((index % length + length) % length);
}

}  // namespace

void Texture::SetSize(int32_t width, int32_t height) {
    RequirePictureSize(width, height);
    width_ = width;
    height_ = height;
}

// `bytesPerPixel()` reads `format_`, so that member must stay declared before `bytes_`. It also
// starts the product, which is therefore computed in `size_t` rather than 32 bits.
PixelTexture::PixelTexture(int32_t width, int32_t height, PixelFormat format)
    : Texture(width, height), format_(format), bytes_(bytesPerPixel() * width * height) {}

PixelTexture::PixelTexture(const Bitmap& picture, PixelFormat format)
    : PixelTexture(picture.width(), picture.height(), format) {
    if (format == PixelFormat::Alpha8) {
        // Only alpha is kept; the picture's colours are dropped.
        std::ranges::transform(picture.pixels(), bytes_.begin(), &Color32::a);
    } else {
        std::memcpy(bytes_.data(), picture.pixels().data(), bytes_.size());
    }
}

Ref<PixelTexture> PixelTexture::White() {
    static Ref<PixelTexture> white;
    // Also true once the shared texture has been destroyed, in which case a new one is made.
    if (!white) {
        white = Create<PixelTexture>(Bitmap(4, 4, Color32(Color::kWhite)));
        white->setName("White");
    }
    return white;
}

Color PixelTexture::GetPixel(int32_t x, int32_t y) const {
    RequireReadable();
    return LoadWrapped(x, y).ToColor();
}

// Goes through the area version for its readability and bounds checks; the span over the parameter
// is needed only during the call.
void PixelTexture::SetPixel(int32_t x, int32_t y, Color color) { SetPixels({x, y, 1, 1}, {&color, 1}); }

Color PixelTexture::SampleBilinear(float u, float v) const {
    RequireReadable();
    return Sample(u, v, FilterMode::Bilinear);
}

std::vector<Color> PixelTexture::GetPixels(PixelRect area) const {
    RequireReadable();
    area.RequireWithin(width(), height());
    std::vector<Color> colors;
    colors.reserve(area.pixelCount());
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        for (int32_t x = area.x; x < area.x + area.width; ++x) colors.push_back(Load(x, y).ToColor());
    }
    return colors;
}

void PixelTexture::SetPixels(PixelRect area, std::span<const Color> colors) {
    RequireReadable();
    area.RequireWithin(width(), height());
    // All checks come before the first store, so a refused call changes no pixel. The loop below
    // relies on the count, as it advances through the colours without testing for their end.
    if (colors.size() != area.pixelCount()) {
        throw ArgumentError(
            fmt::format("{} colours do not fill {} by {} pixels", colors.size(), area.width, area.height));
    }
    const Color* next = colors.data();
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        for (int32_t x = area.x; x < area.x + area.width; ++x) Store(x, y, Color32(*next++));
    }
}

Bitmap PixelTexture::ReadPixels() const {
    RequireReadable();
    Bitmap picture(width(), height());
    for (int32_t y = 0; y < height(); ++y) {
        for (int32_t x = 0; x < width(); ++x) picture.at(x, y) = Load(x, y);
    }
    return picture;
}

void PixelTexture::Resize(int32_t newWidth, int32_t newHeight) {
    RequirePictureSize(newWidth, newHeight);
    // The old row length and height are needed until the rows are copied, so `SetSize` has to wait
    // until after the loop.
    const size_t oldRow = bytesPerPixel() * width();
    const size_t newRow = bytesPerPixel() * newWidth;
    Bytes resized(newRow * newHeight);
    for (int32_t y = 0; y < std::min(height(), newHeight); ++y) {
        // Copies the part of the row that both sizes share. Going from 4 by 4 to 2 by 8 in
        // `Rgba32` takes 8 of 16 bytes from each of four rows, and rows 4 to 7 stay zero.
        std::memcpy(&resized[newRow * y], &bytes_[oldRow * y], std::min(oldRow, newRow));
    }
    bytes_ = std::move(resized);
    SetSize(newWidth, newHeight);
    Apply();
}

void PixelTexture::RequireReadable() const {
    if (!isReadable) throw InvalidOperationError(fmt::format("The texture \"{}\" is not readable.", name()));
}

Color32 PixelTexture::Load(int32_t x, int32_t y) const {
    // The cast widens the product before it can overflow 32 bits. In an `Rgba32` texture 4 wide,
    // pixel (2, 1) starts at byte (1 * 4 + 2) * 4 = 24.
    const uint8_t* pixel = &bytes_[(static_cast<size_t>(y) * width() + x) * bytesPerPixel()];
    if (format_ == PixelFormat::Alpha8) return {255, 255, 255, *pixel};
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

void PixelTexture::Store(int32_t x, int32_t y, Color32 color) {
    uint8_t* pixel = &bytes_[(static_cast<size_t>(y) * width() + x) * bytesPerPixel()];
    if (format_ == PixelFormat::Alpha8) {
        *pixel = color.a;
    } else {
        std::memcpy(pixel, &color, sizeof color);
    }
}

Color32 PixelTexture::LoadWrapped(int64_t x, int64_t y) const {
    return Load(Wrap(x, width(), wrapMode), Wrap(y, height(), wrapMode));
}

// Does not test readability itself; `SampleBilinear` does so before calling.
Color PixelTexture::Sample(float u, float v, FilterMode filter) const {
    const Vector2 point = Scale({u, v}, size());
    if (filter == FilterMode::Point) return LoadWrapped(FloorToInt(point.x), FloorToInt(point.y)).ToColor();

    // Pixel centres lie at halves, so the shift makes whole numbers fall on centres. In a width of
    // 4, u = 0.5 gives 2 - 0.5 = 1.5: pixels 1 and 2, half each. At u = 0 it gives -0.5: pixels -1
    // and 0, which `Repeat` turns into 3 and 0, and `Clamp` into 0 twice.
    const Vector2 fromCentre = point - Vector2(0.5f, 0.5f);
    // Held in 64 bits so that `left + 1` cannot overflow.
    const int64_t left = FloorToInt(fromCentre.x);
    const int64_t bottom = FloorToInt(fromCentre.y);
    const auto row = [&](int64_t y) {
        return Lerp(LoadWrapped(left, y).ToColor(), LoadWrapped(left + 1, y).ToColor(),
                    fromCentre.x - static_cast<float>(left));
    };
    return Lerp(row(bottom), row(bottom + 1), fromCentre.y - static_cast<float>(bottom));
}

// Replaces the base's `Repeat`, so that bilinear sampling at one edge does not blend in the
// opposite one.
RenderTexture::RenderTexture(int32_t width, int32_t height) : Texture(width, height) { wrapMode = WrapMode::Clamp; }

Bitmap RenderTexture::ReadPixels() const {
    // An installed device takes precedence even if `picture_` holds something; with neither, the
    // result is a new bitmap of the texture's size.
    if (GraphicsDevice* device = GraphicsDevice::Installed()) return device->ReadPixels(this);
    return picture_ ? *picture_ : Bitmap(width(), height());
}

}  // namespace platform
