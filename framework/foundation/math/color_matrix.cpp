/*
 * Turns four colour adjustments into a 4×4 matrix and an offset, computed only when asked for. The
 * setters go through `Store`, which marks the result stale, and `GetMatrix` or `GetOffset` then
 * runs `Recompute`. That starts from the identity and applies saturation, contrast, brightness and
 * hue in this order, each as a step multiplied in from the left. The working arrays are shared by
 * all instances, so the whole computation holds their lock.
 */
#include "framework/foundation/math/color_matrix.h"

#include <array>
#include <bit>
#include <cmath>
#include <mutex>

#include "platform/core/composite_format.h"

namespace keln {
namespace {

/// A 4×5 colour matrix, row by row: rows are the output channels r, g, b, a; columns 0 to 3 weigh the input
/// channels and column 4 adds an offset in 0 to 255 units.
using Raw = std::array<float, 20>;

/// The three scratch arrays that every matrix computes with.
struct Scratch {
    std::mutex lock;
    Raw rawData{};
    Raw helpRaw1{};
    Raw helpRaw2{};
};

Scratch& scratch() {
    static Scratch shared;
    return shared;
}

/// `raw` = `step` × `raw`, both taken as 5×5 with the last row (0, 0, 0, 0, 1).
void Apply(const Raw& step, Raw& raw, Raw& product) {
    // The result goes to `product` first, because every output row still needs the old rows of
    // `raw`.
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 5; ++k) {
            float sum = 0;
            for (int m = 0; m < 4; ++m) sum += step[i * 5 + m] * raw[m * 5 + k];
            // The implied last row adds the step's own offset to column 4 and nothing to the
            // others.
            product[i * 5 + k] = k == 4 ? sum + step[i * 5 + 4] : sum;
        }
    }
    raw = product;
}

/// r, g and b rows given; the alpha row keeps alpha.
void SetRows(Raw& raw, std::array<float, 5> r, std::array<float, 5> g, std::array<float, 5> b) {
    raw.fill(0);
    for (int k = 0; k < 5; ++k) {
        raw[k] = r[k];
        raw[5 + k] = g[k];
        raw[10 + k] = b[k];
    }
    raw[18] = 1;
}

/// A float's hash as the platform has always given it: its bits, with both zeros 0 and every NaN alike.
int32_t FloatHash(float value) {
    auto bits = std::bit_cast<int32_t>(value);
    // Subtracting 1 wraps both zeros to 0x7FFFFFFF under the mask, so they pass the test along
    // with the NaNs; infinity gives 0x7F7FFFFF and is left alone. The second mask then makes zeros
    // 0 and NaNs 0x7F800000.
    if (((static_cast<uint32_t>(bits) - 1) & 0x7FFFFFFF) >= 0x7F800000) bits &= 0x7F800000;
    return bits;
}

bool SameValue(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

ColorMatrix::ColorMatrix(float hue, float saturation, float brightness, float contrast)
    : _hue(hue), _saturation(saturation), _brightness(brightness), _contrast(contrast) {}

void ColorMatrix::Store(float& field, float value) {
    // NaN differs from itself, so storing NaN marks the matrix stale each time.
    if (field == value) return;
    field = value;
    _ok = false;
}

const Matrix4x4& ColorMatrix::GetMatrix() {
    if (!_ok) Recompute();
    return _matrix;
}

const Vector4& ColorMatrix::GetOffset() {
    if (!_ok) Recompute();
    return _offset;
}

void ColorMatrix::Recompute() {
    _ok = true;
    Scratch& shared = scratch();
    const std::lock_guard hold(shared.lock);
    Raw& raw = shared.rawData;
    Raw& step = shared.helpRaw1;
    Raw& product = shared.helpRaw2;
    raw.fill(0);
    for (int i = 0; i < 4; ++i) raw[i * 6] = 1;

    // The luma weights add up to 1, so each row does as well and greys stay put. A saturation of
    // -1 gives s = 0 and t = 1: all three rows become the luma weights and the picture turns grey.
    const float s = _saturation + 1;
    const float t = 1 - s;
    const float lr = t * LUMA_R;
    const float lg = t * LUMA_G;
    const float lb = t * LUMA_B;
    SetRows(step, {s + lr, lg, lb, 0, 0}, {lr, s + lg, lb, 0, 0}, {lr, lg, s + lb, 0, 0});
    Apply(step, raw, product);

    const float c = _contrast + 1;
    // Keeps mid-grey fixed. A contrast of 0.5 gives c = 1.5 and o = -64, so 128 stays 128 and 200
    // becomes 236.
    const float o = (1 - c) * 128;
    SetRows(step, {c, 0, 0, 0, o}, {0, c, 0, 0, o}, {0, 0, c, 0, o});
    Apply(step, raw, product);

    const float lift = _brightness * 255;
    SetRows(step, {1, 0, 0, 0, lift}, {0, 1, 0, 0, lift}, {0, 0, 1, 0, lift});
    Apply(step, raw, product);

    // Half a turn per unit. In each row below the C terms cancel out, and so do the S terms, so
    // greys keep their value at any angle; at angle 0 the rows are the identity.
    const float angle = _hue * 3.1415927f;
    const auto C = static_cast<float>(std::cos(static_cast<double>(angle)));
    const auto S = static_cast<float>(std::sin(static_cast<double>(angle)));
    SetRows(
        step,
        {0.299f + 0.701f * C - 0.299f * S, 0.587f - 0.587f * C - 0.587f * S, 0.114f - 0.114f * C + 0.886f * S, 0, 0},
        {0.299f - 0.299f * C + 0.143f * S, 0.587f + 0.413f * C + 0.140f * S, 0.114f - 0.114f * C - 0.283f * S, 0, 0},
        {0.299f - 0.299f * C - 0.701f * S, 0.587f - 0.587f * C + 0.587f * S, 0.114f + 0.886f * C + 0.114f * S, 0, 0});
    Apply(step, raw, product);

    for (int i = 0; i < 4; ++i) {
        // The indices are swapped because `raw` has a row per output channel, while the result is
        // multiplied by a row vector.
        for (int j = 0; j < 4; ++j) _matrix(j, i) = raw[i * 5 + j];
    }
    constexpr float kInvFF = 1.0f / 255;
    _offset = Vector4(raw[4], raw[9], raw[14], raw[19]) * kInvFF;
}

bool ColorMatrix::Equals(const ColorMatrix& other) const {
    return SameValue(_hue, other._hue) && SameValue(_saturation, other._saturation) &&
           SameValue(_brightness, other._brightness) && SameValue(_contrast, other._contrast);
}

bool ColorMatrix::operator==(const ColorMatrix& other) const {
    // A NaN in either operand makes this false, unlike `Equals`. Values that are merely near can
    // hash differently, so `GetHashCode` goes with `Equals`.
    const auto near = [](float a, float b) { return std::abs(a - b) < 1e-6f; };
    return near(_hue, other._hue) && near(_saturation, other._saturation) && near(_brightness, other._brightness) &&
           near(_contrast, other._contrast);
}

int32_t ColorMatrix::GetHashCode() const {
    const auto shiftedLeft = static_cast<int32_t>(static_cast<uint32_t>(FloatHash(_saturation)) << 2);
    return FloatHash(_hue) ^ shiftedLeft ^ (FloatHash(_brightness) >> 2) ^ (FloatHash(_contrast) >> 1);
}

std::string ColorMatrix::ToString() const {
    return FormatComposite("(H:{0:F2},  S:{1:F2}, B:{2:F2}), C:{3:F2})", {_hue, _saturation, _brightness, _contrast});
}

}  // namespace keln
