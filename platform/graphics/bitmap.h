#pragma once

#include <span>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/math/color.h"

namespace platform {

/// No picture or texture is wider or higher than this.
inline constexpr int32_t kMaxPictureSide = 16384;

/// Throws `OutOfRangeError` unless both sides are from 1 to `kMaxPictureSide`.
void RequirePictureSize(int32_t width, int32_t height);

/// Whole pixels, counted from the lower left corner.
struct PixelRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    size_t pixelCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
    /// Throws `OutOfRangeError` unless it lies within a picture of that size.
    void RequireWithin(int32_t pictureWidth, int32_t pictureHeight) const;

    bool operator==(const PixelRect&) const = default;
};

/// A picture as a plain value: row after row, the bottom one first.
class Bitmap {
public:
    Bitmap(int32_t width, int32_t height, Color32 fill = {});

    /// From the bytes of a PNG or JPEG file. Throws `FormatError` for anything else.
    static Bitmap Decode(ByteSpan file);
    Bytes EncodePng() const;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    std::span<Color32> pixels() { return pixels_; }
    std::span<const Color32> pixels() const { return pixels_; }

    /// Not checked.
    Color32& at(int32_t x, int32_t y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    Color32 at(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

private:
    int32_t width_;
    int32_t height_;
    std::vector<Color32> pixels_;
};

}  // namespace platform
