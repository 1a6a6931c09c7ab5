#pragma once

#include <array>
#include <span>

#include "framework/foundation/vocabulary.h"
#include "platform/core/ref.h"
#include "platform/math/bounds.h"
#include "platform/math/matrix.h"
#include "platform/math/rect.h"

namespace platform {
class Camera;
}

namespace keln {

/// Pivot transforms, skews, gradient boxes and planar shadows on 4×4 matrices. Each step is applied after what the
/// matrix already does. The forms over rectangles use `helpV` and belong to the main thread; the rest is stateless.
namespace MatrixUtils {

/// The corners that `FillRect` writes: (x, y, 0), (xMax, y, 0), (xMax, yMax, 0), (x, yMax, 0).
std::array<Vector3, 4>& helpV();

/// About the z axis through `pivot`.
void Rotate(Matrix4x4& matrix, float degree, Vector3 pivot = {});
/// By the Euler angles of `rotate`, in degrees.
void Rotate(Matrix4x4& matrix, Vector3 rotate, Vector3 pivot);
void Scale(Matrix4x4& matrix, Vector3 scale, Vector3 pivot = {});
void Translate(Matrix4x4& matrix, Vector3 translate);
void FillRect(const Rect& r);
Matrix4x4 BuildGradientBox(const Rect& rect, float rotate);
/// Maps the bounds of `vs` onto the box of their span turned by `rotate` degrees, so that a gradient along the box
/// covers the turned shape. Turns the points of `vs` in place.
Matrix4x4 BuildGradientBox(std::span<Vector3> vs, float rotate);
/// The inverse of `BuildGradientBox`.
Matrix4x4 CalcInnerbound(const Rect& rect, float rotate);
Matrix4x4 CalcInnerbound(std::span<Vector3> vs, float rotate);
/// Slants x by `skew.y` and y by `skew.x`, in radians, about `pivot`.
Matrix4x4 Skew(Vector2 skew, Vector3 pivot = {});
/// Projects points along the light direction `l` onto the plane of normal `n` through the point `r`. Points of the
/// plane stay where they are.
Matrix4x4 CalcShadowMatrix(Vector3 n, Vector3 r, Vector3 l);

}  // namespace MatrixUtils

/// Projection matrices whose depth row runs from `far / (near − far)`. `fov` is vertical, in degrees. Main thread for
/// the camera form; the rest is stateless.
namespace Perspective_LH {

void ViewLH(float fov, float aspect, float near, float far, Matrix4x4& perspect);
/// For a matrix made by `ViewLH`.
void SetNearFar(Matrix4x4& perspect, float near, float far);
/// Shifts the centre of the view by `offset`, in clip units.
void Offset(float fov, float aspect, float near, float far, Vector2 offset, Matrix4x4& perspect);
/// Installs the shifted projection on the camera.
void Offset(Ref<Camera> cam, Vector2 offset);
Matrix4x4 Orth(float width, float height, float zNear, float zFar);
/// The projection that shows only `scissor` of `viewport`, within `canvas`.
void OffCenter(float fov, const Rect& viewport, float near, float far, const Rect& canvas, const Rect& scissor,
               Matrix4x4& matrix);

}  // namespace Perspective_LH

/// Fits an orthographic light camera around a box. Main thread only.
namespace ShadowMath {

/// The corners of the box in the light's space.
std::array<Vector3, 8>& vs();

/// Centres the camera's object on the box, then fits the camera to it.
void SetLightCamera(const Bounds& b, Ref<Camera> lightCamera);
/// From the corners in `vs`: backs the camera off until all lie in front, and sizes its view to them.
void adjust_light(Ref<Camera> light);
void max_abs(float a, float& b);
/// Clear mode, clip distances, projection kind, field of view, aspect, orthographic size, then the object's world
/// position and rotation.
void CopySetting(Ref<Camera> src, Ref<Camera> dst);

}  // namespace ShadowMath
}  // namespace keln
