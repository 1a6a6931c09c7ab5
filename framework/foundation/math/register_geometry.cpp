/*
 * Publishes math functions and value types to a `Module` under text names that begin with "keln.".
 * `RegisterGeometry` is the entry and hands the same module to three file-local helpers in turn. A
 * function is bound by its address where that is enough; overloads and functions with output
 * parameters go through captureless lambdas, which return as results what the C++ function writes
 * through references. The bindings keep no state of their own, but some of them read scratch that
 * the math code shares, such as the corners behind `rectV`, and copy it before they return.
 */
#include "framework/foundation/math/audio_source_extentions.h"
#include "framework/foundation/math/float_math.h"
#include "framework/foundation/math/hit_shapes.h"
#include "framework/foundation/math/line_math.h"
#include "framework/foundation/math/matrix_utils.h"
#include "framework/foundation/math/rect_math.h"
#include "framework/foundation/math/register_math.h"
#include "framework/foundation/math/vector_math.h"
#include "platform/canvas/rect_transform.h"
#include "platform/graphics/camera.h"
#include "platform/media/audio_source.h"
#include "platform/reflect/registration.h"

namespace keln::math_registration {
namespace {

// The strings are the names that callers look up, and they are separate from the C++ identifiers.
// Renaming a C++ function needs only its binding changed here, while altering a string, odd
// spelling included, changes the name that callers must use.
void RegisterFloatAndVectorMath(Module& module) {
    using enum ValueCompareType;
    // `using enum` lets the enumerators stand unqualified beside their labels. The pairs are
    // written by hand, so a new enumerator has no label until it is added to this list.
    RegisterEnum<ValueCompareType>(module, "keln.ValueCompareType",
                                   {{"Less", Less},
                                    {"LessEqual", LessEqual},
                                    {"Equal", Equal},
                                    {"GreatEqual", GreatEqual},
                                    {"Great", Great},
                                    {"NotEqual", NotEqual}});
    namespace FM = FloatMathExtensions;
    // An address can be taken like this only while the name means a single function: a second
    // `Sqr` would make `&FM::Sqr` ambiguous and call for a lambda. The lambdas fix the argument
    // types instead, doubles for `Compare` and a float for `GetNextPow`. Default arguments are no
    // part of a function's type, so they do not come through a bound address.
    RegisterStatic(module, "keln.FloatMathExtensions")
        .StaticMethod("Sqr", &FM::Sqr)
        .StaticMethod("Limit", &FM::Limit)
        .StaticMethod("Between", &FM::Between)
        .StaticMethod("Compare", [](double a, double b, ValueCompareType method) { return FM::Compare(a, b, method); })
        .StaticMethod("GetNextPow", [](float val) { return FM::GetNextPow(val); });

    namespace VM = VectorMath;
    // Overloads share one registered name and differ in their parameter lists: `Truncate` is
    // entered for a Vector2 with a maximum, a Vector3 with a maximum, and a Vector3 with a minimum
    // and a maximum. `uvs`, `verts` and `quadIndics` build a new vector on each read, so a caller
    // that edits its list does not touch the tables, and one that reads them in a loop pays for a
    // copy each time.
    RegisterStatic(module, "keln.VectorMath")
        .StaticField("RAD_DEGREE", &VM::RAD_DEGREE)
        .StaticField("DEGREE_RAD", &VM::DEGREE_RAD)
        .StaticProperty("uvs", [] { return std::vector<Vector2>(VM::uvs().begin(), VM::uvs().end()); })
        .StaticProperty("verts", [] { return std::vector<Vector3>(VM::verts().begin(), VM::verts().end()); })
        .StaticProperty("quadIndics",
                        [] { return std::vector<int32_t>(VM::quadIndics().begin(), VM::quadIndics().end()); })
        .StaticMethod("Dot", [](Vector2 a, Vector2 b) { return VM::Dot(a, b); })
        .StaticMethod("Dot", [](Vector3 a, Vector3 b) { return VM::Dot(a, b); })
        .StaticMethod("Cross", [](Vector2 a, Vector2 b) { return VM::Cross(a, b); })
        .StaticMethod("PerpDotOf", &VM::PerpDotOf)
        .StaticMethod("Sign", &VM::Sign)
        .StaticMethod("LeftOf", &VM::LeftOf)
        .StaticMethod("GetPerp", &VM::GetPerp)
        .StaticMethod("Projection", &VM::Projection)
        .StaticMethod("IsParrallel", &VM::IsParrallel)
        .StaticMethod("AngleTo", &VM::AngleTo)
        .StaticMethod("DegreeTo", &VM::DegreeTo)
        .StaticMethod("CalcOrientV2", &VM::CalcOrientV2)
        .StaticMethod("Inside", &VM::Inside)
        .StaticMethod("Truncate", [](Vector2 v, float max) { return VM::Truncate(v, max); })
        .StaticMethod("Truncate", [](Vector3 v, float max) { return VM::Truncate(v, max); })
        .StaticMethod("Truncate", [](Vector3 v, float min, float max) { return VM::Truncate(v, min, max); })
        .StaticMethod("IsEqual", [](Vector2 a, Vector2 b, float e) { return VM::IsEqual(a, b, e); })
        .StaticMethod("IsEqual", [](Vector3 a, Vector3 b, float e) { return VM::IsEqual(a, b, e); })
        .StaticMethod("IsEqual", [](const Bounds& a, const Bounds& b, float e) { return VM::IsEqual(a, b, e); })
        .StaticMethod("IsNaN", [](Vector2 v) { return VM::IsNaN(v); })
        .StaticMethod("IsNaN", [](Vector3 v) { return VM::IsNaN(v); })
        .StaticMethod("IsNaN", [](const Matrix4x4& m) { return VM::IsNaN(m); })
        .StaticMethod("RoundToInt", [](Vector2 v) { return VM::RoundToInt(v); })
        .StaticMethod("RoundToInt", [](Vector3 v) { return VM::RoundToInt(v); })
        .StaticMethod("ToVec3", &VM::ToVec3)
        .StaticMethod("ToVec2", &VM::ToVec2)
        .StaticMethod("DistanceToSegment",
                      [](Vector2 v, Vector2 a, Vector2 b) { return VM::DistanceToSegment(v, a, b); })
        .StaticMethod("DistanceToSegment",
                      [](Vector3 v, Vector3 a, Vector3 b) { return VM::DistanceToSegment(v, a, b); })
        .StaticMethod("SqrDistanceToSegment", &VM::SqrDistanceToSegment)
        .StaticMethod("DistanceToLine", &VM::DistanceToLine)
        .StaticMethod("SqrDistanceToLine", &VM::SqrDistanceToLine)
        .StaticMethod("Rotate", [](Vector2 v, float degree) { return VM::Rotate(v, degree); })
        .StaticMethod("Rotate", [](Vector3 v, float degree) { return VM::Rotate(v, degree); })
        .StaticMethod("rotate_to_rad", &VM::rotate_to_rad)
        .StaticMethod("RotateTo", &VM::RotateTo)
        .StaticMethod("CalcOrientation", &VM::CalcOrientation)
        .StaticMethod("NearestToSegment", &VM::NearestToSegment)
        .StaticMethod("NearestToLine", &VM::NearestToLine)
        .StaticMethod("Round", &VM::Round)
        .StaticMethod("CalcUp",
                      [](Vector3 dir) {
                          // Both vectors are outputs of `CalcUp`; the caller passes only the
                          // direction.
                          Vector3 right, up;
                          VM::CalcUp(dir, right, up);
                          // The order is right, then up, as in the C++ parameter list.
                          // `std::tuple` built this way deduces value types and copies the locals,
                          // whereas `std::tie` would hand back references to variables that end
                          // with the lambda.
                          return std::tuple(right, up);
                      })
        .StaticMethod("CalcPolyCenter",
                      [](List<Vector3> vs) {
                          // The centre is an output parameter in C++ and the plain result here, so
                          // the caller passes nothing but the points.
                          Vector3 center;
                          VM::CalcPolyCenter(vs, center);
                          return center;
                      })
        .StaticMethod("InSector", &VM::InSector)
        .StaticMethod("IntDegree", [](float orient, int32_t segments) { return VM::IntDegree(orient, segments); })
        .StaticMethod("IntDegree", [](Vector3 dir, int32_t segments) { return VM::IntDegree(dir, segments); })
        .StaticMethod("LimitAngle", &VM::LimitAngle)
        .StaticMethod("VString", &VM::VString)
        .StaticMethod("ToStringF", [](Vector2 v) { return VM::ToStringF(v); })
        .StaticMethod("ToStringF", [](Vector3 v) { return VM::ToStringF(v); })
        .StaticMethod("ToStringF", [](Vector4 v) { return VM::ToStringF(v); })
        .StaticMethod("ToStringF", [](Quaternion q) { return VM::ToStringF(q); })
        .StaticMethod("ToString", [](Vector3 v) { return VM::ToString(v); })
        .StaticMethod("ToString", [](List<Vector3> vs) { return VM::ToString(std::span<const Vector3>(vs)); })
        .StaticMethod("ToString", [](List<Vector2> vs) { return VM::ToString(std::span<const Vector2>(vs)); })
        .StaticMethod("PrintVectors", [](List<Vector3> vs) { VM::PrintVectors(vs); })
        .StaticMethod("InCamera", [](Ref<Camera> cam, Vector3 p) { return VM::InCamera(cam, p); })
        .StaticMethod("InCamera", [](Ref<Camera> cam, const Bounds& box) { return VM::InCamera(cam, box); })
        .StaticMethod("ScreenToUI", &VM::ScreenToUI)
        .StaticMethod("TryToScreenAnchor",
                      [](Vector2 screen, Ref<RectTransform> rect, Ref<Camera> cam) {
                          Vector2 anchor;
                          // The flag comes first in the tuple and the anchor second, the pattern
                          // that the other `Try` bindings follow. A caller should look at the flag
                          // before using the anchor, since the tuple carries an anchor in either
                          // case.
                          const bool found = VM::TryToScreenAnchor(screen, rect, cam, anchor);
                          return std::tuple(found, anchor);
                      })
        .StaticMethod("TryWorldToUI",
                      [](Vector3 position, Ref<Camera> worldCam, Ref<RectTransform> rect, Ref<Camera> uiCamera) {
                          Vector2 anchor;
                          // This form takes a separate camera for the interface. The next binding
                          // has the same name and leaves that camera out, so the number of
                          // arguments tells the two apart.
                          const bool found = VM::TryWorldToUI(position, worldCam, rect, uiCamera, anchor);
                          return std::tuple(found, anchor);
                      })
        .StaticMethod("TryWorldToUI",
                      [](Vector3 position, Ref<Camera> worldCam, Ref<RectTransform> rect) {
                          Vector2 anchor;
                          const bool found = VM::TryWorldToUI(position, worldCam, rect, anchor);
                          return std::tuple(found, anchor);
                      })
        .StaticMethod("GetPositionInTargetSpace", &VM::GetPositionInTargetSpace);

    RegisterStatic(module, "keln.AudioSourceExtentions").StaticMethod("CopyTo", &AudioSourceExtentions::CopyTo);
}

// Most of these functions report a yes or no, or a number, together with one or two points. The
// bindings put that report first in the tuple and the points after it, in the order of the C++
// output parameters.
void RegisterLinesAndRectangles(Module& module) {
    // `Line` is registered with its default constructor and two fields, so a caller makes an empty
    // one and then sets `point` and `direction`. The second `LineIntersect` below takes two of
    // them in place of four points.
    RegisterClass<Line>(module, "keln.Line")
        .Constructor<>()
        .Field("point", &Line::point)
        .Field("direction", &Line::direction);
    namespace LM = LineMath2F;
    RegisterStatic(module, "keln.LineMath2F")
        .StaticMethod("SegmentsIntersect",
                      [](Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
                          Vector2 at;
                          // The call must finish before the tuple is built, because `at` receives
                          // its value through a reference.
                          const bool crossed = LM::SegmentsIntersect(a, b, c, d, at);
                          return std::tuple(crossed, at);
                      })
        .StaticMethod("SegmentDistance", &LM::SegmentDistance)
        .StaticMethod("LineIntersect",
                      [](Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
                          Vector2 at;
                          const bool crossed = LM::LineIntersect(a, b, c, d, at);
                          return std::tuple(crossed, at);
                      })
        .StaticMethod("LineIntersect",
                      [](const Line& lineA, const Line& lineB) {
                          Vector2 at;
                          // The same function name as the four-point form, chosen by the `Line`
                          // arguments; the result has the same shape, so callers can treat both
                          // alike.
                          const bool crossed = LM::LineIntersect(lineA, lineB, at);
                          return std::tuple(crossed, at);
                      })
        .StaticMethod("LineCircleIntersect",
                      [](Vector2 a, Vector2 b, Vector2 c, float radius) {
                          Vector2 segA, segB;
                          // Both points are returned whatever the number is, so the tuple always
                          // has three entries and the caller decides from the first how to read
                          // the others.
                          const int32_t count = LM::LineCircleIntersect(a, b, c, radius, segA, segB);
                          return std::tuple(count, segA, segB);
                      })
        .StaticMethod("SegmentCircleIntersect", [](Vector2 a, Vector2 b, Vector2 c, float radius) {
            Vector2 segA, segB;
            // The integer is passed on as the function gives it. It is named apart from the count
            // in the binding above, and callers should not read the two in the same way without
            // checking `SegmentCircleIntersect`.
            const int32_t bits = LM::SegmentCircleIntersect(a, b, c, radius, segA, segB);
            return std::tuple(bits, segA, segB);
        });

    namespace RM = RectMath2F;
    // The explicit spans in `CaculateBoundary` select the overload for the element type. The two
    // differ on an empty list: 2-vectors give the zero rectangle, while 3-vectors give x and y of
    // +∞ with a width and height of −∞. The overloads for interface vertices are not bound here.
    RegisterStatic(module, "keln.RectMath2F")
        .StaticMethod("CaculateBoundary",
                      [](List<Vector2> points) { return RM::CaculateBoundary(std::span<const Vector2>(points)); })
        .StaticMethod("CaculateBoundary",
                      [](List<Vector3> points) { return RM::CaculateBoundary(std::span<const Vector3>(points)); })
        .StaticMethod("Union", &RM::Union)
        .StaticMethod("GetDrawRect", &RM::GetDrawRect)
        .StaticMethod("Contains", [](List<Vector2> controus, Vector2 p) { return RM::Contains(controus, p); })
        .StaticMethod("clock_wise",
                      [](std::vector<Vector2> list, Vector2 center) {
                          // `list` is taken by value, so the sort works on a copy. The caller's
                          // list keeps its order and the sorted one is the result.
                          RM::clock_wise(list, center);
                          return list;
                      })
        .StaticMethod("Extend", &RM::Extend)
        .StaticMethod("ContractTo", &RM::ContractTo)
        .StaticMethod("fill",
                      [](const Rect& rect) {
                          RM::fill(rect);
                          // The corners are copied out of the shared array. Returning the array
                          // itself would let a later `fill`, `Interset`, `Overlaps` or
                          // `PolygenIntersect` change a result that the caller already holds.
                          return std::vector<Vector2>(RM::rectV().begin(), RM::rectV().end());
                      })
        .StaticMethod("Interset",
                      [](const Rect& rect, Vector2 a, Vector2 b) {
                          Vector2 at;
                          // On a miss `at` comes back as zero, because `Interset` clears it, so
                          // (false, (0, 0)) means no crossing and (true, (0, 0)) a crossing at the
                          // origin.
                          const bool crossed = RM::Interset(rect, a, b, at);
                          return std::tuple(crossed, at);
                      })
        .StaticMethod("Overlaps",
                      [](const Rect& rect, Vector2 a, Vector2 b, std::vector<Vector2> inters) {
                          // The caller's list sets the room for the answer: with fewer than two
                          // entries `Overlaps` throws `ArgumentError`, and entries past the second
                          // come back unchanged. Slots that were not written also keep what the
                          // caller put in them, which matters when the flag is false.
                          const bool inside = RM::Overlaps(rect, a, b, inters);
                          return std::tuple(inside, inters);
                      })
        .StaticMethod("PolygenIntersect",
                      [](List<Vector2> c0, const Rect& rect) { return RM::PolygenIntersect(c0, rect); })
        .StaticMethod("AddVertex", [](std::vector<Vector2> list, Vector2 p, Vector2 center) {
            // Both the list and the running sum are copies that the call may change, so both are
            // returned and the caller has to carry them into its next call. If the list already
            // has a point within the tolerance, they come back as they went in.
            RM::AddVertex(list, p, center);
            return std::tuple(list, center);
        });

    // `Contains` here takes two boxes, the outer one first. It is unrelated to the polygon test of
    // the same name under "keln.RectMath2F".
    RegisterStatic(module, "keln.BoundsMath")
        .StaticMethod("Overalp", &BoundsMath::Overalp)
        .StaticMethod("Contains", &BoundsMath::Contains);
}

// The matrix functions here mostly edit their argument in place. Their bindings take the matrix by
// value, let the function change that copy and return it, so a caller must use the result: its own
// matrix stays as it was.
void RegisterMatricesAndShapes(Module& module) {
    namespace MU = MatrixUtils;
    RegisterStatic(module, "keln.MatrixUtils")
        .StaticMethod("Rotate",
                      [](Matrix4x4 matrix, float degree, std::optional<Vector3> pivot) {
                          // An empty `pivot` becomes `Vector3()`. The overload below takes a
                          // Vector3 of rotations in place of the single angle, and there the pivot
                          // is required.
                          MU::Rotate(matrix, degree, pivot.value_or(Vector3()));
                          return matrix;
                      })
        .StaticMethod("Rotate",
                      [](Matrix4x4 matrix, Vector3 rotate, Vector3 pivot) {
                          MU::Rotate(matrix, rotate, pivot);
                          return matrix;
                      })
        .StaticMethod("Scale",
                      [](Matrix4x4 matrix, Vector3 scale, std::optional<Vector3> pivot) {
                          // `scale` has to be given, while the pivot falls back in the same way as
                          // for the single-angle `Rotate`.
                          MU::Scale(matrix, scale, pivot.value_or(Vector3()));
                          return matrix;
                      })
        .StaticMethod("Translate",
                      [](Matrix4x4 matrix, Vector3 translate) {
                          MU::Translate(matrix, translate);
                          return matrix;
                      })
        .StaticMethod("FillRect",
                      [](const Rect& r) {
                          MU::FillRect(r);
                          // `FillRect` leaves its corners in storage reached through `helpV`, so
                          // they are copied into a new vector here, as is done for `fill` above.
                          return std::vector<Vector3>(MU::helpV().begin(), MU::helpV().end());
                      })
        .StaticMethod("BuildGradientBox",
                      [](const Rect& rect, float rotate) { return MU::BuildGradientBox(rect, rotate); })
        // The points come back turned, as the caller's array would be.
        .StaticMethod("BuildGradientBox",
                      [](std::vector<Vector3> vs, float rotate) {
                          const Matrix4x4 box = MU::BuildGradientBox(vs, rotate);
                          return std::tuple(box, vs);
                      })
        .StaticMethod("CalcInnerbound", [](const Rect& rect, float rotate) { return MU::CalcInnerbound(rect, rotate); })
        .StaticMethod("CalcInnerbound",
                      [](std::vector<Vector3> vs, float rotate) {
                          // As with `BuildGradientBox`, the function works on the list that the
                          // lambda owns, so the list is returned beside the matrix and the
                          // caller's points are not altered.
                          const Matrix4x4 inner = MU::CalcInnerbound(vs, rotate);
                          return std::tuple(inner, vs);
                      })
        .StaticMethod("Skew", [](Vector2 skew,
                                 std::optional<Vector3> pivot) { return MU::Skew(skew, pivot.value_or(Vector3())); })
        .StaticMethod("CalcShadowMatrix", &MU::CalcShadowMatrix);

    namespace PL = Perspective_LH;
    RegisterStatic(module, "keln.Perspective_LH")
        .StaticMethod("ViewLH",
                      [](float fov, float aspect, float near, float far) {
                          Matrix4x4 m;
                          // `ViewLH` delivers its matrix through the last parameter. The caller
                          // supplies no matrix, unlike `SetNearFar` below, which starts from the
                          // one passed in.
                          PL::ViewLH(fov, aspect, near, far, m);
                          return m;
                      })
        .StaticMethod("SetNearFar",
                      [](Matrix4x4 m, float near, float far) {
                          // The incoming matrix matters here, since only its near and far planes
                          // are being replaced; the edited copy is the result.
                          PL::SetNearFar(m, near, far);
                          return m;
                      })
        .StaticMethod("Offset",
                      [](float fov, float aspect, float near, float far, Vector2 offset) {
                          Matrix4x4 m;
                          // This overload builds a matrix from plain numbers and returns it. The
                          // one below it takes a camera, acts through that reference and returns
                          // nothing.
                          PL::Offset(fov, aspect, near, far, offset, m);
                          return m;
                      })
        .StaticMethod("Offset", [](Ref<Camera> cam, Vector2 offset) { PL::Offset(cam, offset); })
        .StaticMethod("Orth", &PL::Orth)
        .StaticMethod("OffCenter", [](float fov, const Rect& viewport, float near, float far, const Rect& canvas,
                                      const Rect& scissor) {
            Matrix4x4 m;
            // Both rectangles for canvas and scissor follow the plane distances, and the matrix
            // comes last as an output. Three of the arguments are of type `Rect`, so a mix-up in
            // their order would still compile.
            PL::OffCenter(fov, viewport, near, far, canvas, scissor, m);
            return m;
        });

    RegisterStatic(module, "keln.ShadowMath")
        .StaticMethod("SetLightCamera", &ShadowMath::SetLightCamera)
        .StaticMethod("adjust_light", &ShadowMath::adjust_light)
        .StaticMethod("max_abs",
                      [](float a, float b) {
                          // `b` is both input and output: the function writes its answer over it,
                          // and the lambda's own copy is what goes back to the caller.
                          ShadowMath::max_abs(a, b);
                          return b;
                      })
        .StaticMethod("CopySetting", &ShadowMath::CopySetting);

    RegisterClass<ShapeCircle>(module, "keln.ShapeCircle")
        .Constructor<>()
        .Field("position", &ShapeCircle::position)
        .Field("radius", &ShapeCircle::radius);
    RegisterClass<ShapeSector>(module, "keln.ShapeSector")
        .Constructor<>()
        .Field("position", &ShapeSector::position)
        .Field("orient", &ShapeSector::orient)
        .Field("angle", &ShapeSector::angle)
        .Field("radius", &ShapeSector::radius);
    // `end` is bound as a method and not as a field, so callers read it with a call and cannot
    // assign to it.
    RegisterClass<ShapeSegment>(module, "keln.ShapeSegment")
        .Constructor<>()
        .Field("position", &ShapeSegment::position)
        .Field("forward", &ShapeSegment::forward)
        .Field("thickness", &ShapeSegment::thickness)
        .Field("length", &ShapeSegment::length)
        .Method("end", &ShapeSegment::end)
        .Method("Fill",
                [](const ShapeSegment& segment) {
                    // The vector has its four entries before `Fill` is called, and the filled
                    // corners are returned by value, so the caller passes no buffer.
                    std::vector<Vector3> corners(4);
                    segment.Fill(corners);
                    return corners;
                })
        .Method("HitSegment", &ShapeSegment::HitSegment)
        .Method("ToString", &ShapeSegment::ToString);
    // `Hit` has an overload for circles, sectors and segments, and each lambda names one shape
    // type to select it. Support for another shape needs both an overload in `ShapeShield` and a
    // further binding here.
    RegisterClass<ShapeShield>(module, "keln.ShapeShield")
        .Constructor<>()
        .Field("width", &ShapeShield::width)
        .Field("distance", &ShapeShield::distance)
        .Field("orient", &ShapeShield::orient)
        .Field("position", &ShapeShield::position)
        .Method("Hit", [](const ShapeShield& shield, const ShapeCircle& circle) { return shield.Hit(circle); })
        .Method("Hit", [](const ShapeShield& shield, const ShapeSector& sector) { return shield.Hit(sector); })
        .Method("Hit", [](const ShapeShield& shield, const ShapeSegment& segment) { return shield.Hit(segment); })
        .Method("ToString", &ShapeShield::ToString);
}

}  // namespace

// The helpers have internal linkage, so this is the only way into them from outside, and a new
// helper has no effect until it is called here.
void RegisterGeometry(Module& module) {
    RegisterFloatAndVectorMath(module);
    RegisterLinesAndRectangles(module);
    RegisterMatricesAndShapes(module);
}

}  // namespace keln::math_registration
