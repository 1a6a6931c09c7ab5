#pragma once

#include <string>

#include "framework/foundation/vocabulary.h"
#include "platform/math/matrix.h"

namespace keln {

/// A colour transform made of four adjustments: hue (−1 to 1 for −180° to 180°), saturation, brightness and
/// contrast (0 keeps each). The matrix multiplies a row vector of the input colour, and the offset is in [0, 1]
/// units. A plain value: copies are independent, and each belongs to one thread at a time. The computation shares
/// scratch under a lock, so any thread may recompute.
class ColorMatrix {
public:
    static constexpr float LUMA_R = 0.299f;
    static constexpr float LUMA_G = 0.587f;
    static constexpr float LUMA_B = 0.114f;

    /// Keeps every colour as it is, once computed.
    ColorMatrix() = default;
    ColorMatrix(float hue, float saturation, float brightness, float contrast);
    /// (hue, saturation, brightness, contrast).
    explicit ColorMatrix(Vector4 adjustments)
        : ColorMatrix(adjustments.x, adjustments.y, adjustments.z, adjustments.w) {}

    float hue() const { return _hue; }
    float saturation() const { return _saturation; }
    float brightness() const { return _brightness; }
    float contrast() const { return _contrast; }
    /// A different value makes the next `GetMatrix` recompute.
    void setHue(float value) { Store(_hue, value); }
    void setSaturation(float value) { Store(_saturation, value); }
    void setBrightness(float value) { Store(_brightness, value); }
    void setContrast(float value) { Store(_contrast, value); }
    void SetDirty() { _ok = false; }

    const Matrix4x4& GetMatrix();
    const Vector4& GetOffset();

    Vector4 ToVector4() const { return {_hue, _saturation, _brightness, _contrast}; }
    explicit operator Vector4() const { return ToVector4(); }

    /// The four values are exactly equal; NaN equals NaN.
    bool Equals(const ColorMatrix& other) const;
    /// Each of the four values within 1e-6.
    bool operator==(const ColorMatrix& other) const;
    int32_t GetHashCode() const;
    /// "(H:0.50,  S:0.00, B:0.00), C:0.00)".
    std::string ToString() const;

private:
    void Store(float& field, float value);
    void Recompute();

    float _hue = 0;
    float _saturation = 0;
    float _brightness = 0;
    float _contrast = 0;
    Matrix4x4 _matrix;
    Vector4 _offset;
    bool _ok = false;
};

}  // namespace keln
