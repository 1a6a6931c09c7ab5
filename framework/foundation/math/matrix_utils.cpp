/*
 * Builds 4×4 matrices for pivot transforms, gradient boxes, planar shadows and projections, and
 * fits a light camera to a box. Matrices act on column vectors, so a later step is multiplied on
 * the left. Two static arrays carry corners between functions: one is filled from a rectangle and
 * then turned in place by the gradient code, the other is filled by the light setup and read by
 * the fitting step. Each use overwrites the last, so a caller must copy corners it wants to keep.
 */
#include "framework/foundation/math/matrix_utils.h"

#include <algorithm>
#include <cmath>

#include "framework/foundation/math/rect_math.h"
#include "framework/foundation/math/vector_math.h"
#include "platform/graphics/camera.h"

namespace keln {
namespace MatrixUtils {
namespace {

/// `step` applied about `pivot`, after `matrix`.
void ApplyAbout(Matrix4x4& matrix, const Matrix4x4& step, Vector3 pivot) {
    // Read from the right: the old transform, the pivot moved to the origin, the step, the pivot
    // moved back.
    matrix = Matrix4x4::Translate(pivot) * step * Matrix4x4::Translate(-pivot) * matrix;
}

}  // namespace

std::array<Vector3, 4>& helpV() {
    static std::array<Vector3, 4> corners{};
    return corners;
}

void Rotate(Matrix4x4& matrix, float degree, Vector3 pivot) { Rotate(matrix, Vector3(0, 0, degree), pivot); }

void Rotate(Matrix4x4& matrix, Vector3 rotate, Vector3 pivot) {
    ApplyAbout(matrix, Matrix4x4::Rotate(Quaternion::Euler(rotate)), pivot);
}

void Scale(Matrix4x4& matrix, Vector3 scale, Vector3 pivot) { ApplyAbout(matrix, Matrix4x4::Scale(scale), pivot); }
void Translate(Matrix4x4& matrix, Vector3 translate) { matrix = Matrix4x4::Translate(translate) * matrix; }

void FillRect(const Rect& r) {
    helpV() = {Vector3(r.x, r.y, 0), Vector3(r.xMax(), r.y, 0), Vector3(r.xMax(), r.yMax(), 0),
               Vector3(r.x, r.yMax(), 0)};
}

Matrix4x4 BuildGradientBox(const Rect& rect, float rotate) {
    FillRect(rect);
    // The shared corners are left turned after this call; call `FillRect` again to get the plain
    // rectangle back.
    return BuildGradientBox(helpV(), rotate);
}

Matrix4x4 BuildGradientBox(std::span<Vector3> vs, float rotate) {
    const Rect r = RectMath2F::CaculateBoundary(std::span<const Vector3>(vs));
    Matrix4x4 turn;
    // Starts from a default matrix and so relies on that being the identity. Only the width and
    // height of the turned bounds are used below, so the choice of pivot does not affect the box.
    Rotate(turn, rotate, Vector3(r.width / 2, r.height / 2, 0));
    for (Vector3& point : vs) point = turn.MultiplyPoint3x4(point);
    const Rect turned = RectMath2F::CaculateBoundary(std::span<const Vector3>(vs));
    const Vector3 centre(r.center(), 0);
    Matrix4x4 box;
    // Scaling must come before the turn, since the factors are measured along the unturned axes. A
    // 4×2 rectangle at 90 degrees spans 2×4, so it is scaled by about 0.5 and 2, then turned to
    // cover 4×2 again. The bounds need a width and height other than zero.
    Scale(box, Vector3((turned.width - 1e-6f) / r.width, (turned.height - 1e-6f) / r.height, 1), centre);
    Rotate(box, rotate, centre);
    return box;
}

Matrix4x4 CalcInnerbound(const Rect& rect, float rotate) { return Inverse(BuildGradientBox(rect, rotate)); }
Matrix4x4 CalcInnerbound(std::span<Vector3> vs, float rotate) { return Inverse(BuildGradientBox(vs, rotate)); }

Matrix4x4 Skew(Vector2 skew, Vector3 pivot) {
    Matrix4x4 slant;
    // Zero angles leave the identity, and equal angles give a plain rotation, clockwise for
    // positive values.
    slant(0, 0) = std::cos(skew.y);
    slant(0, 1) = std::sin(skew.y);
    slant(1, 0) = -std::sin(skew.x);
    slant(1, 1) = std::cos(skew.x);
    Matrix4x4 result;
    ApplyAbout(result, slant, pivot);
    return result;
}

Matrix4x4 CalcShadowMatrix(Vector3 n, Vector3 r, Vector3 l) {
    const Vector3 unit = Normalized(n);
    // How far `l` runs along the normal. It is a divisor, so the light must not be parallel to the
    // plane. The length of `l` cancels out.
    const float k = Dot(unit, l);
    Matrix4x4 m;
    for (int i = 0; i < 3; ++i) {
        // Each point p moves to p - l * Dot(unit, p - r) / k. With normal +y, `r` at the origin
        // and l = (1, -1, 0), k is -1 and (0, 2, 0) lands on (2, 0, 0). The bottom row keeps its
        // default value.
        for (int j = 0; j < 3; ++j) m(i, j) = ((i == j ? k : 0) - l[i] * unit[j]) / k;
        // The plane holds the points p with Dot(unit, p) = Dot(unit, r); along l they come back to themselves.
        m(i, 3) = l[i] * Dot(unit, r) / k;
    }
    return m;
}

}  // namespace MatrixUtils

namespace Perspective_LH {

void ViewLH(float fov, float aspect, float near, float far, Matrix4x4& perspect) {
    perspect = Matrix4x4::kIdentity;
    // Half the view's height at distance 1. A `fov` of 90 gives 1, so with aspect 2 the x scale is
    // 0.5 and the y scale 1.
    const float a = std::tan(fov / 2 * VectorMath::DEGREE_RAD);
    perspect(0, 0) = 1 / a / aspect;
    perspect(1, 1) = 1 / a;
    // Makes w equal to -z, so what is in view has negative z.
    perspect(3, 2) = -1;
    perspect(3, 3) = 0;
    SetNearFar(perspect, near, far);
}

void SetNearFar(Matrix4x4& perspect, float near, float far) {
    perspect(2, 2) = far / (near - far);
    perspect(2, 3) = 2 * near * far / (near - far);
}

void Offset(float fov, float aspect, float near, float far, Vector2 offset, Matrix4x4& perspect) {
    ViewLH(fov, aspect, near, far, perspect);
    // This column is multiplied by z and then divided by w = -z, so it shifts the picture by
    // -offset equally at each depth. It must follow `ViewLH`, which resets the matrix.
    perspect(0, 2) = offset.x;
    perspect(1, 2) = offset.y;
}

void Offset(Ref<Camera> cam, Vector2 offset) {
    Matrix4x4 projection;
    Offset(cam->fieldOfView, cam->aspect(), cam->nearClip, cam->farClip, offset, projection);
    cam->setProjectionMatrix(projection);
}

Matrix4x4 Orth(float width, float height, float zNear, float zFar) {
    Matrix4x4 m;
    m(0, 0) = 2 / width;
    m(1, 1) = 2 / height;
    // Maps z = -zNear to -1 and z = -zFar to 1. For 1 and 3 the row is -1 and -2: z = -1 gives -1,
    // z = -3 gives 1.
    m(2, 2) = -2 / (zFar - zNear);
    m(2, 3) = (zNear + zFar) / (zNear - zFar);
    m(3, 3) = 1;
    return m;
}

void OffCenter(float fov, const Rect& viewport, float near, float far, const Rect& canvas, const Rect& scissor,
               Matrix4x4& matrix) {
    ViewLH(fov, viewport.width / viewport.height, near, far, matrix);
    // One factor scales both axes, which keeps the proportions. When the scissor equals the
    // viewport and the canvas starts at the same corner, it is 1 and both shifts below are 0,
    // leaving the plain `ViewLH` matrix.
    const float k = scissor.height / viewport.height;
    matrix(0, 0) *= k;
    matrix(1, 1) *= k;
    const float dx = (viewport.x - canvas.x) / 2;
    const float dy = (viewport.y - canvas.y) / 2;
    const float sx = scissor.x - (dx + viewport.x);
    const float sy = scissor.y - (dy + viewport.y);
    matrix(0, 2) = 1 - scissor.width / viewport.width - 2 * sx / viewport.width;
    matrix(1, 2) = 1 - scissor.height / viewport.height - 2 * sy / viewport.height;
}

}  // namespace Perspective_LH

namespace ShadowMath {

std::array<Vector3, 8>& vs() {
    static std::array<Vector3, 8> corners{};
    return corners;
}

void SetLightCamera(const Bounds& b, Ref<Camera> lightCamera) {
    Transform& place = *lightCamera->transform();
    // The move must come before the matrix is read, so that the corners are measured from the
    // box's centre. The rotation is left alone: it sets the light's direction.
    place.setPosition(b.center);
    const Matrix4x4 toLight = place.worldToLocalMatrix();
    const Vector3 lo = b.min();
    const Vector3 hi = b.max();
    std::array<Vector3, 8>& corners = vs();
    int at = 0;
    for (const float z : {lo.z, hi.z}) {
        for (const Vector3& corner :
             {Vector3(lo.x, hi.y, z), Vector3(hi.x, hi.y, z), Vector3(hi.x, lo.y, z), Vector3(lo.x, lo.y, z)}) {
            corners[at++] = toLight.MultiplyPoint3x4(corner);
        }
    }
    adjust_light(lightCamera);
}

void adjust_light(Ref<Camera> light) {
    // The view is symmetric about the camera's axis, so the greatest distance to either side is
    // the half extent. Depth has no such symmetry and needs both a least and a greatest value,
    // started from a real corner.
    float x = 0;
    float y = 0;
    float zMin = vs()[0].z;
    float zMax = vs()[0].z;
    for (const Vector3& corner : vs()) {
        max_abs(corner.x, x);
        max_abs(corner.y, y);
        zMin = std::min(zMin, corner.z);
        zMax = std::max(zMax, corner.z);
    }
    // Corners from z = -5 to 5 move the camera back by 5 and make the far distance 10. `vs` still
    // holds depths from before the move, so a second call without refilling it backs the camera
    // off again.
    if (zMin < 0) {
        Transform& place = *light->transform();
        place.setPosition(place.position() - Normalized(place.forward()) * -zMin);
        zMax -= zMin;
    }
    light->orthographic = true;
    light->setAspect(x / y);
    light->orthographicSize = y;
    light->nearClip = 0;
    light->farClip = std::abs(zMax);
}

void max_abs(float a, float& b) { b = std::max(b, std::abs(a)); }

// The object's scale and any projection matrix installed by `Offset` are not carried over.
void CopySetting(Ref<Camera> src, Ref<Camera> dst) {
    dst->clearMode = src->clearMode;
    dst->farClip = src->farClip;
    dst->nearClip = src->nearClip;
    dst->orthographic = src->orthographic;
    dst->fieldOfView = src->fieldOfView;
    dst->setAspect(src->aspect());
    dst->orthographicSize = src->orthographicSize;
    Transform& place = *dst->transform();
    place.setPosition(src->transform()->position());
    place.setRotation(src->transform()->rotation());
}

}  // namespace ShadowMath
}  // namespace keln
