#include "platform/math/noise.h"

#include <numbers>

#include "platform/core/numeric.h"
#include "platform/math/bit_mix.h"
#include "platform/math/vector.h"

namespace platform {
namespace {

// Eight unit vectors, none along an axis: noise sampled along a grid line would otherwise have flat stretches.
constexpr float kLong = 0.92387953f;
constexpr float kShort = 0.38268343f;
constexpr Vector2 kGradients[] = {{kLong, kShort},   {kShort, kLong},   {-kShort, kLong}, {-kLong, kShort},
                                  {-kLong, -kShort}, {-kShort, -kLong}, {kShort, -kLong}, {kLong, -kShort}};

// Hashed rather than looked up in a repeating table: a float made from the wall clock is a multiple of a large power
// of two, and would always land on the same entry.
Vector2 GradientAt(uint64_t column, uint64_t row) {
    return kGradients[detail::MixBits(column * detail::kGoldenStep + row) % std::size(kGradients)];
}

float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float GradientNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const Vector2 cell(std::floor(x), std::floor(y));
    const Vector2 inCell = Vector2(x, y) - cell;
    const auto column = static_cast<uint64_t>(SaturatingCast<int64_t>(cell.x));
    const auto row = static_cast<uint64_t>(SaturatingCast<int64_t>(cell.y));

    const auto fromCorner = [&](int right, int up) {
        return Dot(GradientAt(column + right, row + up), inCell - Vector2(right, up));
    };
    const float lower = LerpUnclamped(fromCorner(0, 0), fromCorner(1, 0), Fade(inCell.x));
    const float upper = LerpUnclamped(fromCorner(0, 1), fromCorner(1, 1), Fade(inCell.x));
    // Unit gradients reach at most half the diagonal of a cell either way.
    return 0.5f + LerpUnclamped(lower, upper, Fade(inCell.y)) / std::numbers::sqrt2_v<float>;
}

}  // namespace platform
