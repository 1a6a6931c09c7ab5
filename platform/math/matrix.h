#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace platform {

/// Sixteen floats, column after column. It multiplies column vectors, so the translation is column 3.
struct Matrix4x4 {
    Vector4 columns[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static const Matrix4x4 kIdentity, kZero;

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
        : columns{column0, column1, column2, column3} {}

    /// Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 translation) { return TRS(translation, {}, Vector3::kOne); }
    static Matrix4x4 Rotate(Quaternion rotation) { return TRS({}, rotation, Vector3::kOne); }
    static Matrix4x4 Scale(Vector3 scale) { return TRS({}, {}, scale); }

    /// Projections as OpenGL has them: the view looks along -z, and depth runs from -1 (near) to 1 (far).
    static Matrix4x4 Perspective(float verticalDegrees, float aspect, float near, float far);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float near, float far);

    constexpr Vector4 column(int index) const { return columns[index]; }
    constexpr Vector4 row(int index) const {
        return {columns[0][index], columns[1][index], columns[2][index], columns[3][index]};
    }
    constexpr float& operator()(int row, int column) { return columns[column][row]; }
    constexpr float operator()(int row, int column) const { return columns[column][row]; }
    /// The index is row + 4 * column.
    constexpr float& operator[](int index) { return columns[index / 4][index % 4]; }
    constexpr float operator[](int index) const { return columns[index / 4][index % 4]; }

    /// A direction: the translation is left out.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return columns[0].xyz() * v.x + columns[1].xyz() * v.y + columns[2].xyz() * v.z;
    }
    /// A point through an affine matrix: the bottom row is ignored.
    constexpr Vector3 MultiplyPoint3x4(Vector3 point) const { return MultiplyVector(point) + columns[3].xyz(); }
    /// A point through a projection: the result is divided by its w.
    constexpr Vector3 MultiplyPoint(Vector3 point) const {
        return MultiplyPoint3x4(point) / Dot(row(3), Vector4(point, 1));
    }

    /// Whether it turns a left hand into a right one, and so a triangle's winding around.
    constexpr bool mirrors() const { return Dot(Cross(columns[0].xyz(), columns[1].xyz()), columns[2].xyz()) < 0; }

    constexpr bool operator==(const Matrix4x4&) const = default;
};

inline constexpr Matrix4x4 Matrix4x4::kIdentity;
inline constexpr Matrix4x4 Matrix4x4::kZero{{}, {}, {}, {}};

constexpr Vector4 operator*(const Matrix4x4& m, Vector4 v) {
    return m.columns[0] * v.x + m.columns[1] * v.y + m.columns[2] * v.z + m.columns[3] * v.w;
}
/// `b` first, then `a`.
constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return {a * b.columns[0], a * b.columns[1], a * b.columns[2], a * b.columns[3]};
}

/// All zeros when there is none.
Matrix4x4 Inverse(const Matrix4x4& m);

}  // namespace platform
