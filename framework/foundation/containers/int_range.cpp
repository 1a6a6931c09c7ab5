/*
 * Converts a rectangle into a half-open range of grid cells, and grows, clamps, hashes and prints
 * such ranges. Calculator overwrites the range it is called on, while Expend and Limite return new
 * ones.
 */
#include "framework/foundation/containers/int_range.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/numeric.h"

namespace keln {
namespace {

int32_t Clamp(int32_t value, int32_t limit) {
    // The upper limit first, then negative values become 0, so a negative limit gives 0.
    return std::max(std::min(value, limit), 0);
}

uint32_t Word(int32_t value) { return static_cast<uint32_t>(value); }

}  // namespace

IntRange IntRange::Expend(int32_t qty) const { return {x - qty, y - qty, xMax + qty, yMax + qty}; }

// Each edge is clamped alone, so a range wholly outside becomes empty: columns 12 to 15 with pxmax
// 10 become 10 to 10.
IntRange IntRange::Limite(int32_t pxmax, int32_t pymax) const {
    return {Clamp(x, pxmax), Clamp(y, pymax), Clamp(xMax, pxmax), Clamp(yMax, pymax)};
}

IntRange IntRange::Calculator(const Rect& area, const Vector3& offset, float segW, float segH) {
    const Rect moved(area.x - offset.x, area.y - offset.z, area.width, area.height);
    // Floor and ceiling keep partly covered cells: 3 to 13 with segW 4 gives x 0 and xMax 4.
    x = FloorToInt(moved.x / segW);
    y = FloorToInt(moved.y / segH);
    xMax = CeilToInt(moved.xMax() / segW);
    yMax = CeilToInt(moved.yMax() / segH);
    return *this;
}

int32_t IntRange::GetHashCode() const {
    // Unsigned products wrap, where signed overflow would be undefined.
    uint32_t hash = Word(x) * 397u ^ Word(y);
    hash = hash * 397u ^ Word(xMax);
    hash = hash * 397u ^ Word(yMax);
    return static_cast<int32_t>(hash);
}

std::string IntRange::ToString() const { return fmt::format("(X:{0},Y:{1},W:{2},H{3})", x, y, width(), height()); }

}  // namespace keln
