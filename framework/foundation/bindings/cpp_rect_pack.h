#pragma once

#include <span>
#include <string>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "native/tarnvek.h"
#include "platform/math/rect.h"

namespace keln {

/// What script code packs atlases through.
class IRectPack {
public:
    virtual ~IRectPack() = default;

    virtual void Dispose() = 0;
    /// Empties the atlas; size, padding and method stay.
    virtual void Clear() = 0;
    virtual void Reset(int32_t w, int32_t h) = 0;
    virtual void Reset(int32_t pad) = 0;
    virtual void Reset(int32_t w, int32_t h, int32_t pad) = 0;
    /// Places the areas in place; true when every one found room.
    virtual bool Pack(std::span<TextureArea> areas) = 0;
    /// The first `size` areas. Throws `OutOfRangeError` for a size beyond the array.
    virtual bool Pack(std::span<TextureArea> areas, int32_t size) = 0;
    virtual bool Pack(TextureArea* pointer, int32_t size) = 0;
    /// Gives a block back; `merge` is the block as the packer left it.
    virtual bool Remove(IntRect rect, IntRect& merge) = 0;
    virtual bool GetPackedSize(int32_t& w, int32_t& h) = 0;
    /// The packed size, each side raised to an atlas size (`FloatMathExtensions::GetNextPow`).
    virtual bool GetPowerPackSize(int32_t& w, int32_t& h) = 0;
    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    virtual RectPackMethod method() const = 0;
    virtual void setMethod(RectPackMethod method) = 0;
    virtual int32_t count() const = 0;
};

/// One packer of the native library, which it owns until `Dispose` or its end. Afterwards every operation does nothing
/// and answers false or 0, except packing, which throws "CppRectPack is disposed". Move-only; one thread at a time.
class CppRectPack final : public IRectPack {
public:
    using Comparer = bool (*)(const TextureArea& a, const TextureArea& b);

    CppRectPack(int32_t w, int32_t h, int32_t p);
    ~CppRectPack() override { Dispose(); }
    CppRectPack(CppRectPack&& other) noexcept;
    CppRectPack& operator=(CppRectPack&& other) noexcept;
    CppRectPack(const CppRectPack&) = delete;
    CppRectPack& operator=(const CppRectPack&) = delete;

    void Dispose() override;
    void Clear() override;
    void Reset(int32_t w, int32_t h) override { Reset(w, h, _padding); }
    void Reset(int32_t pad) override { Reset(width_, height_, pad); }
    void Reset(int32_t w, int32_t h, int32_t pad) override;
    bool Pack(std::span<TextureArea> areas) override;
    bool Pack(std::span<TextureArea> areas, int32_t size) override;
    bool Pack(TextureArea* pointer, int32_t size) override;
    bool Remove(IntRect rect, IntRect& merge) override;
    bool GetPackedSize(int32_t& w, int32_t& h) override;
    bool GetPowerPackSize(int32_t& w, int32_t& h) override;
    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }
    /// Stored only; the packer is not told.
    void setWidth(int32_t w) { width_ = w; }
    void setHeight(int32_t h) { height_ = h; }
    RectPackMethod method() const override { return _method; }
    /// Tells the packer only when the method changes.
    void setMethod(RectPackMethod method) override;
    int32_t count() const override;
    int32_t padding() const { return _padding; }
    bool isDisposed() const { return _ptr == 0; }

    /// Larger heights first, or larger widths first. Ties keep their order in `Sort`, which is stable.
    static bool SortByHeight(const TextureArea& a, const TextureArea& b) { return a.height > b.height; }
    static bool SortByWidth(const TextureArea& a, const TextureArea& b) { return a.width > b.width; }
    /// `SortByHeight` for `YFirst`, `SortByWidth` for every other method.
    static Comparer GetComparer(RectPackMethod method);
    static void Sort(std::vector<TextureArea>& list, RectPackMethod mode);
    /// The first `size` areas. Throws `OutOfRangeError` for a size beyond the array.
    static void Sort(std::span<TextureArea> array, int32_t size, RectPackMethod mode);

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    intptr_t _ptr = 0;
    int32_t _padding = 0;
    RectPackMethod _method = RectPackMethod::Pack;
};

// The packer's records, declared with its entry points.

/// Width w, height h, at (0, 0), not placed.
TextureArea MakeTextureArea(int32_t w, int32_t h, int32_t id);
Rect ToRect(const TextureArea& area);
/// "TA[ID:7,X:0,Y:0,W:32,H:16]".
std::string ToString(const TextureArea& area);
/// x ^ (width << 2) ^ (y >> 2) ^ (height >> 1), the shifts on 32 bits keeping the sign.
int32_t GetHashCode(const IntRect& rect);
/// "int(x:1, y:8, w:2, h:6)".
std::string ToString(const IntRect& rect);

}  // namespace keln
