#pragma once

#include <optional>

#include "platform/core/object.h"
#include "platform/graphics/bitmap.h"

namespace platform {

enum class WrapMode : int32_t { Repeat, Clamp };
enum class FilterMode : int32_t { Point, Bilinear };

/// What a shader samples. Pixel (0, 0) and texture coordinate (0, 0) are at the lower left. Main thread only.
class Texture : public Object {
public:
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

    /// A copy of the whole picture. Throws `InvalidOperationError` when it is not readable.
    virtual Bitmap ReadPixels() const = 0;
    Bytes EncodePng() const { return ReadPixels().EncodePng(); }

    WrapMode wrapMode = WrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

protected:
    Texture(int32_t width, int32_t height) { SetSize(width, height); }
    void SetSize(int32_t width, int32_t height);

private:
    int32_t width_;
    int32_t height_;
};

/// `Alpha8` is one byte a pixel, and reads as white with that alpha, in shaders too.
enum class PixelFormat : int32_t { Rgba32, Alpha8 };

/// A texture whose pixels are in main memory. What is written is sure to be drawn only after `Apply`.
class PixelTexture : public Texture {
public:
    /// All bytes are zero.
    PixelTexture(int32_t width, int32_t height, PixelFormat format = PixelFormat::Rgba32);
    explicit PixelTexture(const Bitmap& picture, PixelFormat format = PixelFormat::Rgba32);

    /// The shared plain white texture.
    static Ref<PixelTexture> White();

    PixelFormat format() const { return format_; }

    /// Off for content that does not ask for it. Then whatever reads or writes pixels by colour throws
    /// `InvalidOperationError`; drawing and copying still work.
    bool isReadable = true;

    /// Outside the texture, reading follows the wrap mode and writing throws `OutOfRangeError`.
    Color GetPixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, Color color);
    /// Blends the four nearest pixels, as drawing does: their centres lie half a pixel in.
    Color SampleBilinear(float u, float v) const;

    /// Row after row, the bottom one first. The count must match the area.
    std::vector<Color> GetPixels(PixelRect area) const;
    void SetPixels(PixelRect area, std::span<const Color> colors);
    Bitmap ReadPixels() const override;

    /// The rows as they are stored, with no gap between them.
    std::span<uint8_t> bytes() { return bytes_; }
    ByteSpan bytes() const { return bytes_; }
    /// Keeps each pixel at its place, counted from the lower left. New ones are zero.
    void Resize(int32_t width, int32_t height);

    void Apply() { ++revision_; }
    /// Rises with each `Apply`; never 0.
    uint64_t revision() const { return revision_; }

private:
    friend class SoftwareBlit;

    void RequireReadable() const;
    size_t bytesPerPixel() const { return format_ == PixelFormat::Alpha8 ? 1 : sizeof(Color32); }
    Color32 Load(int32_t x, int32_t y) const;
    void Store(int32_t x, int32_t y, Color32 color);
    Color32 LoadWrapped(int64_t x, int64_t y) const;
    Color Sample(float u, float v, FilterMode filter) const;

    PixelFormat format_;
    Bytes bytes_;
    uint64_t revision_ = 1;
};

/// A texture that cameras and blits draw into. It starts transparent black, and has depth and stencil.
class RenderTexture final : public Texture {
public:
    RenderTexture(int32_t width, int32_t height);

    Bitmap ReadPixels() const override;

private:
    friend class SoftwareBlit;

    /// What was copied into it with no device installed. A device keeps the pixels itself.
    std::optional<Bitmap> picture_;
};

}  // namespace platform
