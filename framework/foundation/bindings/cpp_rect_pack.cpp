/*
 * Packs texture rectangles into an atlas through one handle of the native rectpack library, and
 * sorts, builds and prints the records it works on. The constructor creates the handle, the
 * methods forward to it, and `Dispose` deletes it; a handle of 0 marks the disposed state, which
 * they check before a native call. Size, padding and method are mirrored in fields, so reading
 * them needs no native call.
 */
#include "framework/foundation/bindings/cpp_rect_pack.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "framework/foundation/math/float_math.h"
#include "platform/core/error.h"

namespace keln {
namespace {

std::span<TextureArea> First(std::span<TextureArea> areas, int32_t size) {
    // A size equal to the array's is allowed, so 3 of 3 passes while 4 of 3 or -1 throws.
    if (size < 0 || static_cast<size_t>(size) > areas.size()) {
        throw OutOfRangeError(fmt::format("{0} areas asked of an array of {1}", size, areas.size()));
    }
    return areas.first(static_cast<size_t>(size));
}

}  // namespace

CppRectPack::CppRectPack(int32_t w, int32_t h, int32_t p)
    : width_(w), height_(h), _ptr(::rectpack_create(w, h, p)), _padding(p) {}

// The source is left with handle 0, so its destructor does not delete the packer that moved here.
CppRectPack::CppRectPack(CppRectPack&& other) noexcept
    : width_(other.width_),
      height_(other.height_),
      _ptr(std::exchange(other._ptr, 0)),
      _padding(other._padding),
      _method(other._method) {}

CppRectPack& CppRectPack::operator=(CppRectPack&& other) noexcept {
    // Without this test a self-move would delete the packer and then take over the 0 left behind.
    if (this != &other) {
        Dispose();
        width_ = other.width_;
        height_ = other.height_;
        _ptr = std::exchange(other._ptr, 0);
        _padding = other._padding;
        _method = other._method;
    }
    return *this;
}

void CppRectPack::Dispose() {
    if (_ptr != 0) ::rectpack_delete(_ptr);
    _ptr = 0;
}

void CppRectPack::Clear() {
    if (_ptr != 0) ::rectpack_clear(_ptr);
}

void CppRectPack::Reset(int32_t w, int32_t h, int32_t pad) {
    if (_ptr == 0) return;
    ::rectpack_reset(_ptr, w, h, pad);
    width_ = w;
    height_ = h;
    _padding = pad;
}

bool CppRectPack::Pack(std::span<TextureArea> areas) {
    return Pack(areas.empty() ? nullptr : areas.data(), static_cast<int32_t>(areas.size()));
}

bool CppRectPack::Pack(std::span<TextureArea> areas, int32_t size) {
    const std::span<TextureArea> first = First(areas, size);
    return Pack(first.empty() ? nullptr : first.data(), size);
}

bool CppRectPack::Pack(TextureArea* pointer, int32_t size) {
    if (_ptr == 0) throw InvalidOperationError("CppRectPack is disposed");
    // Checked after the handle, so a disposed packer throws even for no areas.
    if (size == 0) return false;
    // The library gets the address of this method's own copy of `size`; the caller's value cannot
    // change.
    const int32_t placed = ::rectpack_pack(_ptr, pointer, &size);
    if (placed == -1) throw InvalidOperationError("CppRectPack pack error");
    return placed == 1;
}

bool CppRectPack::Remove(IntRect rect, IntRect& merge) {
    // Set before the handle is checked, so a disposed packer hands the block back unchanged.
    merge = rect;
    if (_ptr == 0) return false;
    ::rectpack_removeblock(_ptr, &merge);
    return true;
}

bool CppRectPack::GetPackedSize(int32_t& w, int32_t& h) {
    w = h = 0;
    if (_ptr == 0) return false;
    ::rectpack_getpacksize(_ptr, &w, &h);
    return true;
}

bool CppRectPack::GetPowerPackSize(int32_t& w, int32_t& h) {
    if (!GetPackedSize(w, h)) return false;
    w = FloatMathExtensions::GetNextPow(w);
    h = FloatMathExtensions::GetNextPow(h);
    return true;
}

void CppRectPack::setMethod(RectPackMethod method) {
    if (method == _method) return;
    _method = method;
    // A disposed packer still records the method, and `method()` reports it.
    if (_ptr != 0) ::rectpack_setmethod(_ptr, static_cast<int32_t>(method));
}

int32_t CppRectPack::count() const { return _ptr == 0 ? 0 : ::rectpack_getcount(_ptr); }

CppRectPack::Comparer CppRectPack::GetComparer(RectPackMethod method) {
    return method == RectPackMethod::YFirst ? &SortByHeight : &SortByWidth;
}

void CppRectPack::Sort(std::vector<TextureArea>& list, RectPackMethod mode) {
    std::ranges::stable_sort(list, GetComparer(mode));
}

void CppRectPack::Sort(std::span<TextureArea> array, int32_t size, RectPackMethod mode) {
    // Only the first `size` areas are reordered; those behind them stay where they are.
    std::ranges::stable_sort(First(array, size), GetComparer(mode));
}

TextureArea MakeTextureArea(int32_t w, int32_t h, int32_t id) {
    return {.id = id, .status = TextureArea::Nothing, .x = 0, .y = 0, .width = w, .height = h};
}

Rect ToRect(const TextureArea& area) {
    return {static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.width),
            static_cast<float>(area.height)};
}

std::string ToString(const TextureArea& area) {
    return fmt::format("TA[ID:{0},X:{1},Y:{2},W:{3},H:{4}]", area.id, area.x, area.y, area.width, area.height);
}

// For x 1, y 8, width 2, height 6 this is 1 ^ 8 ^ 2 ^ 3, which gives 8.
int32_t GetHashCode(const IntRect& rect) {
    const auto shiftedWidth = static_cast<int32_t>(static_cast<uint32_t>(rect.width) << 2);
    return rect.x ^ shiftedWidth ^ (rect.y >> 2) ^ (rect.height >> 1);
}

std::string ToString(const IntRect& rect) {
    return fmt::format("int(x:{0}, y:{1}, w:{2}, h:{3})", rect.x, rect.y, rect.width, rect.height);
}

}  // namespace keln
