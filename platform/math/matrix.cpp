#include "platform/math/matrix.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <bit>

namespace platform {

Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
    const auto [x, y, z, w] = rotation;
    const Vector3 right(1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y));
    const Vector3 up(2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x));
    const Vector3 forward(2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y));
    return {Vector4(right * scale.x), Vector4(up * scale.y), Vector4(forward * scale.z), Vector4(translation, 1)};
}

Matrix4x4 Matrix4x4::Perspective(float verticalDegrees, float aspect, float near, float far) {
    // glm's own perspective asserts on an aspect of zero, which a minimised window has.
    const float top = near * std::tan(verticalDegrees * kDegreesToRadians / 2);
    const float right = top * aspect;
    return std::bit_cast<Matrix4x4>(glm::frustumRH_NO(-right, right, -top, top, near, far));
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float near, float far) {
    return std::bit_cast<Matrix4x4>(glm::orthoRH_NO(left, right, bottom, top, near, far));
}

Matrix4x4 Inverse(const Matrix4x4& m) {
    // In double, because the determinant of a deeply scaled-down object underflows a float.
    const glm::dmat4 wide(std::bit_cast<glm::mat4>(m));
    if (glm::determinant(wide) == 0) return Matrix4x4::kZero;
    return std::bit_cast<Matrix4x4>(glm::mat4(glm::inverse(wide)));
}

}  // namespace platform
