/*
 * Decodes PNG and JPEG bytes into a Bitmap, encodes one back to PNG, and checks the sizes and
 * rectangles that other graphics code passes in. stb works from the top row down while a Bitmap
 * stores the bottom row first, so both directions turn the rows over. Decoding goes from signature
 * to header to pixels, and each stage refuses a bad file before the next costs anything.
 */
#include "platform/graphics/bitmap.h"

#include <fmt/core.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>

#include "platform/core/error.h"

namespace platform {
namespace {

constexpr int kChannels = sizeof(Color32);

/// The decoder knows more formats, which no content uses and which need not be exposed to downloaded bytes.
bool IsPngOrJpeg(ByteSpan file) { return AsText(file).starts_with("\x89PNG") || AsText(file).starts_with("\xFF\xD8"); }

[[noreturn]] void ThrowDamaged() { throw FormatError("The picture file is damaged"); }

// stb's writer calls this with `bytes` as the context pointer given to it, here the `Bytes` that
// EncodePng returns.
void AppendTo(void* bytes, void* data, int size) {
    Bytes& file = *static_cast<Bytes*>(bytes);
    file.insert(file.end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

}  // namespace

void RequirePictureSize(int32_t width, int32_t height) {
    if (width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide) return;
    throw OutOfRangeError(
        fmt::format("A picture cannot be {} by {} pixels: each side is from 1 to {}", width, height, kMaxPictureSide));
}

void PixelRect::RequireWithin(int32_t pictureWidth, int32_t pictureHeight) const {
    // Subtracting keeps the test from overflowing, as `x + width` could for a huge x. An empty
    // rectangle may touch the far edge: x = 16 with width 0 fits a picture 16 wide.
    if (x >= 0 && y >= 0 && width >= 0 && height >= 0 && width <= pictureWidth - x && height <= pictureHeight - y) {
        return;
    }
    throw OutOfRangeError(fmt::format("The {} by {} pixels at ({}, {}) do not lie within {} by {}", width, height, x, y,
                                      pictureWidth, pictureHeight));
}

Bitmap::Bitmap(int32_t width, int32_t height, Color32 fill) : width_(width), height_(height) {
    // Must come before the allocation, where a negative side would turn into an enormous size_t.
    RequirePictureSize(width, height);
    pixels_.assign(static_cast<size_t>(width) * height, fill);
}

Bitmap Bitmap::Decode(ByteSpan file) {
    if (!IsPngOrJpeg(file)) throw FormatError("The picture file is neither a PNG nor a JPEG");
    const int length = SaturatingCast<int>(static_cast<double>(file.size()));
    int width = 0, height = 0, channels = 0;
    // Reads only the header, so an oversized picture is refused before memory is taken for its
    // pixels.
    if (!stbi_info_from_memory(file.data(), length, &width, &height, &channels)) ThrowDamaged();
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        throw FormatError(fmt::format("The picture is too large: {} by {} pixels", width, height));
    }

    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> topDown(
        stbi_load_from_memory(file.data(), length, &width, &height, &channels, kChannels), stbi_image_free);
    if (!topDown) ThrowDamaged();

    Bitmap picture(width, height);
    const size_t rowBytes = static_cast<size_t>(width) * kChannels;
    for (int y = 0; y < height; ++y) {
        // With height 3, row 0 is filled from stb's row 2, row 1 from row 1 and row 2 from row 0.
        std::memcpy(&picture.at(0, y), topDown.get() + rowBytes * (height - 1 - y), rowBytes);
    }
    return picture;
}

Bytes Bitmap::EncodePng() const {
    Bytes file;
    // The top row is the last one stored, and the negative stride walks back from it. A 4 by 3
    // picture starts at pixel 12 - 4 = 8 and then goes to 4 and 0.
    const Color32* topRow = &pixels_[pixels_.size() - width_];
    if (!stbi_write_png_to_func(AppendTo, &file, width_, height_, kChannels, topRow, -width_ * kChannels)) {
        throw Error("There is not enough memory to encode the picture");
    }
    return file;
}

}  // namespace platform
