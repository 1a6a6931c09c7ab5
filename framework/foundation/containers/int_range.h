#pragma once

#include <cstdint>
#include <string>

#include "framework/foundation/vocabulary.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"

namespace keln {

/// A rectangle of grid cells: the columns x ≤ col < xMax and the rows y ≤ row < yMax.
struct IntRange {
    int32_t x = 0;
    int32_t y = 0;
    int32_t xMax = 0;
    int32_t yMax = 0;

    int32_t width() const { return xMax - x; }
    int32_t height() const { return yMax - y; }
    /// Wraps around in 32 bits, like the hash.
    int32_t Size() const {
        return static_cast<int32_t>(static_cast<uint32_t>(width()) * static_cast<uint32_t>(height()));
    }
    bool InRange(int32_t row, int32_t col) const { return y <= row && row < yMax && x <= col && col < xMax; }

    /// Grown by `qty` cells on every side.
    IntRange Expend(int32_t qty) const;
    /// Clamped to [0, pxmax] across and [0, pymax] down.
    IntRange Limite(int32_t pxmax, int32_t pymax) const;
    /// The cells of `segW` by `segH` that `area` touches, after `area` is moved back by the x and z of `offset`.
    /// Sets this range and returns it.
    IntRange Calculator(const Rect& area, const Vector3& offset, float segW, float segH);

    bool operator==(const IntRange&) const = default;
    bool Equals(const IntRange& other) const { return *this == other; }
    int32_t GetHashCode() const;
    /// "(X:x,Y:y,W:width,Hheight)".
    std::string ToString() const;
};

}  // namespace keln
