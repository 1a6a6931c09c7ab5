#pragma once

#include <array>
#include <span>
#include <string>

#include "framework/foundation/vocabulary.h"
#include "platform/canvas/vertex_stream.h"
#include "platform/core/ref.h"
#include "platform/math/bounds.h"
#include "platform/math/matrix.h"
#include "platform/math/plane.h"

namespace platform {
class Camera;
class RectTransform;
}  // namespace platform

namespace keln {

/// Vector, heading and view-space helpers shared by widgets, polygons, hit shapes and script code.
///
/// y is up: a 3D point reads as the ground-plane point (x, z). A heading is degrees about y from +z toward +x, so
/// heading θ points along (sin θ, 0, cos θ). To normalise is to divide by a length above 1e-5; anything shorter gives
/// zero. Everything is stateless and fit for any thread, except the scratch arrays and what writes them (`InCamera`
/// for a box, the array text forms), which belong to the main thread.
namespace VectorMath {

/// Degrees per radian as `DegreeTo` and the vector `IntDegree` have it.
inline constexpr float RAD_DEGREE = 57.2957763671875f;
/// Radians per degree, for every conversion from degrees.
inline constexpr float DEGREE_RAD = 0.01745329238474369f;
/// 180/π in single precision, one unit in the last place above `RAD_DEGREE`: the headings use this one.
inline constexpr float kHeadingDegrees = 57.295780181884766f;

/// The corners of one quad, which widgets fill and hand on. Main thread only.
std::array<Vector2, 4>& uvs();
std::array<Vector3, 4>& verts();
std::array<UiVertex, 4>& vertex();
/// The two triangles (0, 1, 2) and (2, 3, 0).
std::array<int32_t, 6>& quadIndics();
/// What the last `InCamera` of a box tested against.
std::array<Plane, 6>& test_planes();

// ---- 2D ----

float Dot(Vector2 a, Vector2 b);
/// a.x·b.y − a.y·b.x: positive when b lies counter-clockwise from a.
float Cross(Vector2 a, Vector2 b);
float PerpDotOf(Vector2 a, Vector2 b);
/// −1, 0 or 1 by the sign of `Cross`; NaN gives 1.
int32_t Sign(Vector2 a, Vector2 b);
/// The signed area test of `c` against the directed line a→b.
float LeftOf(Vector2 c, Vector2 a, Vector2 b);
/// A quarter turn counter-clockwise.
Vector2 GetPerp(Vector2 v);
/// `a` projected onto the direction of `b`.
Vector2 Projection(Vector2 a, Vector2 b);
/// Normalised, the two are equal or opposite, exactly. Two zero vectors count.
bool IsParrallel(Vector2 a, Vector2 b);
/// Unsigned, in radians.
float AngleTo(Vector2 a, Vector2 b);
float DegreeTo(Vector2 a, Vector2 b);
/// The heading of a ground-plane direction given as (x, z).
float CalcOrientV2(Vector2 dir);
/// `botRight` is an extent added to `topLeft`; every bound is inside.
bool Inside(Vector2 a, Vector2 topLeft, Vector2 botRight);
Vector2 Truncate(Vector2 v, float max);
bool IsEqual(Vector2 a, Vector2 b, float sqrEpilon);
bool IsNaN(Vector2 v);
/// Halves to even.
Vector2 RoundToInt(Vector2 v);
Vector3 ToVec3(Vector2 v);
float DistanceToSegment(Vector2 v, Vector2 a, Vector2 b);
float SqrDistanceToSegment(Vector2 v, Vector2 a, Vector2 b);
float DistanceToLine(Vector2 v, Vector2 a, Vector2 b);
float SqrDistanceToLine(Vector2 v, Vector2 a, Vector2 b);
/// Counter-clockwise for a positive angle.
Vector2 Rotate(Vector2 v, float degree);
/// "(1f,2f)".
std::string ToStringF(Vector2 v);
/// "[ (1, 2) , (3, 4) ]"; "[ " for none.
std::string ToString(std::span<const Vector2> vs);

// ---- 3D ----

float Dot(Vector3 v, Vector3 a);
Vector2 ToVec2(Vector3 v);
/// About y: a positive angle turns +z toward +x.
Vector3 Rotate(Vector3 v, float degree);
Vector3 rotate_to_rad(Vector3 v, float rad);
/// Turned by the heading of `dir`, so +z maps onto it.
Vector3 RotateTo(Vector3 v, Vector3 dir);
/// In (−180, 180]; 0 for a direction shorter than about 0.003.
float CalcOrientation(Vector3 dir);
Vector3 NearestToSegment(Vector3 v, Vector3 a, Vector3 b);
float DistanceToSegment(Vector3 v, Vector3 a, Vector3 b);
/// Not clamped to the segment.
Vector3 NearestToLine(Vector3 v, Vector3 a, Vector3 b);
Vector3 Truncate(Vector3 v, float max);
Vector3 Truncate(Vector3 v, float min, float max);
/// Each component to `digit` places, halves to even. Throws `OutOfRangeError` unless `digit` is in [0, 15].
Vector3 Round(Vector3 v, int32_t digit);
Vector3 RoundToInt(Vector3 v);
bool IsNaN(Vector3 v);
bool IsNaN(const Matrix4x4& matrix);
bool IsEqual(Vector3 a, Vector3 b, float sqrEpilon);
/// Centres and extents each within the squared distance.
bool IsEqual(const Bounds& boxA, const Bounds& boxB, float sqrEpilon);
/// A right and an up vector for a viewing direction; `up` has the length of `dir`.
void CalcUp(Vector3 dir, Vector3& right, Vector3& up);
/// The mean of the points: NaN for none.
void CalcPolyCenter(std::span<const Vector3> vs, Vector3& center);
/// Within `radius` of `origin` (the edge in), and less than `angle` degrees off the heading `orient`: `angle` is the
/// half-opening. Height counts in both tests. At the origin itself, any positive angle holds.
bool InSector(Vector3 pos, Vector3 origin, float orient, float angle, float radius);
/// The heading snapped to one of `segments` directions, in whole degrees in [0, 360). Throws `OutOfRangeError` when
/// `segments` is below 1.
int32_t IntDegree(float orient, int32_t segments);
/// A direction snapped the same way, its angle measured from +x toward +z; the horizontal part takes the whole length.
Vector3 IntDegree(Vector3 dir, int32_t segments);
float LimitAngle(float orient, float angles, float zeroOffset);
/// "(1,2,3)".
std::string VString(Vector3 v);
/// "(1f,2f,3f)".
std::string ToString(Vector3 v);
std::string ToStringF(Vector3 v);
/// Two decimals: "(1.00f,2.50f,0.00f,1.00f)".
std::string ToStringF(Vector4 v);
/// x, y, z, w.
std::string ToStringF(Quaternion q);
std::string ToString(std::span<const Vector3> vs);
/// One line each, in one entry of the log.
void PrintVectors(std::span<const Vector3> vs);

// ---- Cameras and UI rectangles. Main thread. ----

/// Within the view and between its near and far planes.
bool InCamera(Ref<Camera> cam, Vector3 position);
bool InCamera(Ref<Camera> cam, const Bounds& box);
/// A screen point in the space of `rect`, through the canvas camera or else by the rectangle's share of the screen.
Vector2 ScreenToUI(Vector2 screen, Ref<RectTransform> rect, Ref<Camera> canvasCam);
/// Without `cam`, the camera of the canvas above `rect`. On failure `anchor` is zero.
bool TryToScreenAnchor(Vector2 screenPos, Ref<RectTransform> rect, Ref<Camera> cam, Vector2& anchor);
bool TryWorldToUI(Vector3 position, Ref<Camera> worldCam, Ref<RectTransform> rect, Ref<Camera> uiCamera,
                  Vector2& anchor);
/// Without `worldCam`, `anchor` is (1, 1) and the result false.
bool TryWorldToUI(Vector3 position, Ref<Camera> worldCam, Ref<RectTransform> rect, Vector2& anchor);
/// Where `src` lies in the space of `dst`, through the cameras of their canvases.
Vector2 GetPositionInTargetSpace(Ref<RectTransform> src, Ref<RectTransform> dst);

}  // namespace VectorMath
}  // namespace keln
