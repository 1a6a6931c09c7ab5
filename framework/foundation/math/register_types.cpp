#include "framework/foundation/register_types.h"

#include "framework/foundation/math/animator_type.h"
#include "framework/foundation/math/audio_source_extentions.h"
#include "framework/foundation/math/color_matrix.h"
#include "framework/foundation/math/color_utils.h"
#include "framework/foundation/math/float_math.h"
#include "framework/foundation/math/guid.h"
#include "framework/foundation/math/hash_code.h"
#include "framework/foundation/math/hit_shapes.h"
#include "framework/foundation/math/line_math.h"
#include "framework/foundation/math/matrix_utils.h"
#include "framework/foundation/math/mesh_trianglator.h"
#include "framework/foundation/math/polygen.h"
#include "framework/foundation/math/polygen_utils.h"
#include "framework/foundation/math/quad_generator.h"
#include "framework/foundation/math/rect_math.h"
#include "framework/foundation/math/shader_property.h"
#include "framework/foundation/math/texture_copier.h"
#include "framework/foundation/math/vector_math.h"
#include "platform/canvas/rect_transform.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/mesh.h"
#include "platform/math/random.h"
#include "platform/media/audio_source.h"
#include "platform/reflect/registration.h"

namespace keln {
namespace {

void RegisterHashes(Module& module) {
    RegisterClass<HashCode>(module, "keln.HashCode")
        .Constructor<>()
        .Constructor<uint32_t, uint32_t, uint32_t, uint32_t>()
        .Field("m0", &HashCode::m0)
        .Field("m1", &HashCode::m1)
        .Field("m2", &HashCode::m2)
        .Field("m3", &HashCode::m3)
        .Method("Empty", &HashCode::Empty)
        .Method("ToString", &HashCode::ToString)
        .Method("Equals",
                [](const HashCode& code, const Value& other) {
                    return Conversion<HashCode>::Match(other) != Fit::None && FromValue<HashCode>(other) == code;
                })
        .Method("GetHashCode", &HashCode::GetHashCode)
        .Method("ToLong", &HashCode::ToLong)
        .Method("Item", [](const HashCode& code, int32_t index) { return code[index]; })
        .Method("SetItem", [](HashCode& code, int32_t index, uint32_t word) { code[index] = word; })
        .StaticField("SIZE", &HashCode::SIZE)
        .StaticField("Zero", &HashCode::Zero)
        .StaticMethod("Parse", [](const std::string& text) { return HashCode::Parse(text); })
        .StaticMethod("Parse", [](int64_t value) { return HashCode::Parse(value); })
        .StaticMethod("FromBytes", [](ByteSpan digest) { return HashCode::FromBytes(digest); });

    RegisterStatic(module, "keln.GUID")
        .StaticField("C_MARK_TIME_STAMP", &GUID::C_MARK_TIME_STAMP)
        .StaticField("C_MARK_DISTRICT", &GUID::C_MARK_DISTRICT)
        .StaticField("C_MARK_PLAT", &GUID::C_MARK_PLAT)
        .StaticField("C_MARK_BASE", &GUID::C_MARK_BASE)
        .StaticField("LOW_MASK", &GUID::LOW_MASK)
        .StaticField("HIGH_MASK", &GUID::HIGH_MASK)
        .StaticMethod("GetHashCode", [](const std::string& text) { return GUID::GetHashCode(text); })
        .StaticMethod("GetHashCode", [](const std::vector<std::string>& texts) { return GUID::GetHashCode(texts); })
        .StaticMethod("GetHashCode64", &GUID::GetHashCode64)
        .StaticMethod("Generate",
                      [](uint32_t district, uint32_t platform) { return GUID::Generate(district, platform); })
        .StaticMethod("Generate", [] { return GUID::Generate(); })
        .StaticMethod("GeneratHash64", &GUID::GeneratHash64)
        .StaticMethod("GenerateInt64", &GUID::GenerateInt64)
        .StaticMethod("GenerateString128", &GUID::GenerateString128)
        .StaticMethod("GeneratString64HashByInstanceId", &GUID::GeneratString64HashByInstanceId)
        .StaticMethod("GenerateHash64ByInstanceId",
                      [](int32_t instanceId, std::string id) {
                          const bool renewed = GUID::GenerateHash64ByInstanceId(instanceId, id);
                          return std::tuple(renewed, id);
                      })
        .StaticMethod("GenerateHash64ByInstanceId",
                      [](int32_t instanceId, int64_t id) {
                          const bool renewed = GUID::GenerateHash64ByInstanceId(instanceId, id);
                          return std::tuple(renewed, id);
                      })
        .StaticMethod("GenerateLong64ByIntanceId", &GUID::GenerateLong64ByIntanceId)
        .StaticMethod("NextUUID", &GUID::NextUUID);
}

template <class T>
using List = const std::vector<T>&;

void RegisterFloatAndVectorMath(Module& module) {
    using enum ValueCompareType;
    RegisterEnum<ValueCompareType>(module, "keln.ValueCompareType",
                                   {{"Less", Less},
                                    {"LessEqual", LessEqual},
                                    {"Equal", Equal},
                                    {"GreatEqual", GreatEqual},
                                    {"Great", Great},
                                    {"NotEqual", NotEqual}});
    namespace FM = FloatMathExtensions;
    RegisterStatic(module, "keln.FloatMathExtensions")
        .StaticMethod("Sqr", &FM::Sqr)
        .StaticMethod("Limit", &FM::Limit)
        .StaticMethod("Between", &FM::Between)
        .StaticMethod("Compare", [](double a, double b, ValueCompareType method) { return FM::Compare(a, b, method); })
        .StaticMethod("GetNextPow", [](float val) { return FM::GetNextPow(val); });

    namespace VM = VectorMath;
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
                          Vector3 right, up;
                          VM::CalcUp(dir, right, up);
                          return std::tuple(right, up);
                      })
        .StaticMethod("CalcPolyCenter",
                      [](List<Vector3> vs) {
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
                          const bool found = VM::TryToScreenAnchor(screen, rect, cam, anchor);
                          return std::tuple(found, anchor);
                      })
        .StaticMethod("TryWorldToUI",
                      [](Vector3 position, Ref<Camera> worldCam, Ref<RectTransform> rect, Ref<Camera> uiCamera) {
                          Vector2 anchor;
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

void RegisterLinesAndRectangles(Module& module) {
    RegisterClass<Line>(module, "keln.Line")
        .Constructor<>()
        .Field("point", &Line::point)
        .Field("direction", &Line::direction);
    namespace LM = LineMath2F;
    RegisterStatic(module, "keln.LineMath2F")
        .StaticMethod("SegmentsIntersect",
                      [](Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
                          Vector2 at;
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
                          const bool crossed = LM::LineIntersect(lineA, lineB, at);
                          return std::tuple(crossed, at);
                      })
        .StaticMethod("LineCircleIntersect",
                      [](Vector2 a, Vector2 b, Vector2 c, float radius) {
                          Vector2 segA, segB;
                          const int32_t count = LM::LineCircleIntersect(a, b, c, radius, segA, segB);
                          return std::tuple(count, segA, segB);
                      })
        .StaticMethod("SegmentCircleIntersect", [](Vector2 a, Vector2 b, Vector2 c, float radius) {
            Vector2 segA, segB;
            const int32_t bits = LM::SegmentCircleIntersect(a, b, c, radius, segA, segB);
            return std::tuple(bits, segA, segB);
        });

    namespace RM = RectMath2F;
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
                          RM::clock_wise(list, center);
                          return list;
                      })
        .StaticMethod("Extend", &RM::Extend)
        .StaticMethod("ContractTo", &RM::ContractTo)
        .StaticMethod("fill",
                      [](const Rect& rect) {
                          RM::fill(rect);
                          return std::vector<Vector2>(RM::rectV().begin(), RM::rectV().end());
                      })
        .StaticMethod("Interset",
                      [](const Rect& rect, Vector2 a, Vector2 b) {
                          Vector2 at;
                          const bool crossed = RM::Interset(rect, a, b, at);
                          return std::tuple(crossed, at);
                      })
        .StaticMethod("Overlaps",
                      [](const Rect& rect, Vector2 a, Vector2 b, std::vector<Vector2> inters) {
                          const bool inside = RM::Overlaps(rect, a, b, inters);
                          return std::tuple(inside, inters);
                      })
        .StaticMethod("PolygenIntersect",
                      [](List<Vector2> c0, const Rect& rect) { return RM::PolygenIntersect(c0, rect); })
        .StaticMethod("AddVertex", [](std::vector<Vector2> list, Vector2 p, Vector2 center) {
            RM::AddVertex(list, p, center);
            return std::tuple(list, center);
        });

    RegisterStatic(module, "keln.BoundsMath")
        .StaticMethod("Overalp", &BoundsMath::Overalp)
        .StaticMethod("Contains", &BoundsMath::Contains);
}

void RegisterMatricesAndShapes(Module& module) {
    namespace MU = MatrixUtils;
    RegisterStatic(module, "keln.MatrixUtils")
        .StaticMethod("Rotate",
                      [](Matrix4x4 matrix, float degree, std::optional<Vector3> pivot) {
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
                          MU::Scale(matrix, scale, pivot.value_or(Vector3()));
                          return matrix;
                      })
        .StaticMethod("Translate",
                      [](Matrix4x4 matrix, Vector3 translate) {
                          MU::Translate(matrix, translate);
                          return matrix;
                      })
        .StaticMethod("BuildGradientBox",
                      [](const Rect& rect, float rotate) { return MU::BuildGradientBox(rect, rotate); })
        .StaticMethod("CalcInnerbound", [](const Rect& rect, float rotate) { return MU::CalcInnerbound(rect, rotate); })
        .StaticMethod("Skew", [](Vector2 skew,
                                 std::optional<Vector3> pivot) { return MU::Skew(skew, pivot.value_or(Vector3())); })
        .StaticMethod("CalcShadowMatrix", &MU::CalcShadowMatrix);

    namespace PL = Perspective_LH;
    RegisterStatic(module, "keln.Perspective_LH")
        .StaticMethod("ViewLH",
                      [](float fov, float aspect, float near, float far) {
                          Matrix4x4 m;
                          PL::ViewLH(fov, aspect, near, far, m);
                          return m;
                      })
        .StaticMethod("SetNearFar",
                      [](Matrix4x4 m, float near, float far) {
                          PL::SetNearFar(m, near, far);
                          return m;
                      })
        .StaticMethod("Offset",
                      [](float fov, float aspect, float near, float far, Vector2 offset) {
                          Matrix4x4 m;
                          PL::Offset(fov, aspect, near, far, offset, m);
                          return m;
                      })
        .StaticMethod("Offset", [](Ref<Camera> cam, Vector2 offset) { PL::Offset(cam, offset); })
        .StaticMethod("Orth", &PL::Orth)
        .StaticMethod("OffCenter", [](float fov, const Rect& viewport, float near, float far, const Rect& canvas,
                                      const Rect& scissor) {
            Matrix4x4 m;
            PL::OffCenter(fov, viewport, near, far, canvas, scissor, m);
            return m;
        });

    RegisterStatic(module, "keln.ShadowMath")
        .StaticMethod("SetLightCamera", &ShadowMath::SetLightCamera)
        .StaticMethod("adjust_light", &ShadowMath::adjust_light)
        .StaticMethod("max_abs",
                      [](float a, float b) {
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
    RegisterClass<ShapeSegment>(module, "keln.ShapeSegment")
        .Constructor<>()
        .Field("position", &ShapeSegment::position)
        .Field("forward", &ShapeSegment::forward)
        .Field("thickness", &ShapeSegment::thickness)
        .Field("length", &ShapeSegment::length)
        .Method("end", &ShapeSegment::end)
        .Method("Fill",
                [](const ShapeSegment& segment) {
                    std::vector<Vector3> corners(4);
                    segment.Fill(corners);
                    return corners;
                })
        .Method("HitSegment", &ShapeSegment::HitSegment)
        .Method("ToString", &ShapeSegment::ToString);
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

void RegisterPolygons(Module& module) {
    RegisterClass<IVertex>(module, "keln.utils.polygen.IVertex");
    RegisterClass<Vertex, IVertex>(module, "keln.utils.polygen.Vertex")
        .Constructor<>()
        .Constructor<int32_t, float, float, float>()
        .Field("index", &Vertex::index)
        .Field("x", &Vertex::x)
        .Field("y", &Vertex::y)
        .Field("z", &Vertex::z)
        .Method("ToString", &Vertex::ToString)
        .Method("ToVec", &Vertex::ToVec)
        .Method("ToVec2", &Vertex::ToVec2)
        .Method("Set", [](Vertex& v, float x, float y, float z) { v.Set(x, y, z); })
        .Method("Set", [](Vertex& v, Vector3 position) { v.Set(position); });
    RegisterClass<Triangle>(module, "keln.utils.polygen.Triangle")
        .Constructor<>()
        .Field("a", &Triangle::a)
        .Field("b", &Triangle::b)
        .Field("c", &Triangle::c);

    RegisterClass<MeshTrianglator>(module, "keln.utils.mesh.MeshTrianglator")
        .Constructor([](List<Vector2> points) { return MeshTrianglator(std::span<const Vector2>(points)); })
        .Constructor([](List<Vector3> points) { return MeshTrianglator(std::span<const Vector3>(points)); })
        .Field("bounds", &MeshTrianglator::bounds, kTransient)
        .Method("Triangulate", [](MeshTrianglator& self) { return self.Triangulate(); })
        .Method("Caculate", &MeshTrianglator::Caculate)
        .Method("Area", &MeshTrianglator::Area)
        .StaticMethod("inside_triangle", &MeshTrianglator::inside_triangle);

    RegisterClass<Polygen>(module, "keln.utils.polygen.Polygen")
        .Constructor([](std::vector<Vector3> contours) { return Polygen(std::move(contours)); })
        .Field("nodes", &Polygen::nodes)
        .Method("Union", &Polygen::Union)
        .StaticMethod("get_rect", [](List<Vector3> p) { return Polygen::get_rect(p); });

    namespace PU = PolygenUtils;
    RegisterStatic(module, "keln.utils.polygen.PolygenUtils")
        .StaticMethod("max_value", &PU::max_value)
        .StaticMethod("min_value", &PU::min_value)
        .StaticMethod("InsideTriangle", [](List<Vertex> contours, Vector2 p, int32_t a, int32_t b,
                                           int32_t c) { return PU::InsideTriangle(contours, p, a, b, c); })
        .StaticMethod("RandomPosition2", [](List<Vector3> contours, List<Triangle> tris,
                                            Random* seed) { return PU::RandomPosition2(contours, tris, seed); })
        .StaticMethod("RandomPosition3", [](List<Vector3> contours, List<Triangle> tris,
                                            Random* seed) { return PU::RandomPosition3(contours, tris, seed); })
        .StaticMethod("random_vec2", [](List<Vector3> contours, int32_t a, int32_t b, int32_t c,
                                        Random* rand) { return PU::random_vec2(contours, a, b, c, rand); })
        .StaticMethod("random_vec3", [](List<Vector3> contours, int32_t a, int32_t b, int32_t c,
                                        Random* rand) { return PU::random_vec3(contours, a, b, c, rand); })
        .StaticMethod("Contains", [](Vector2 p, List<Vector2> vertices) { return PU::Contains(p, vertices); })
        .StaticMethod("Overlap",
                      [](List<Vector2> poly1, List<Vector2> poly2) {
                          std::vector<Vector2> shared;
                          const bool overlap = PU::Overlap(poly1, poly2, shared);
                          return std::tuple(overlap, shared);
                      })
        .StaticMethod("CreateConvexOutside",
                      [](std::vector<Vector2> corners) { return PU::CreateConvexOutside(corners); })
        .StaticMethod("CreateConcaveOutside",
                      [](std::vector<Vector2> corners) { return PU::CreateConcaveOutside(corners); })
        .StaticMethod("GetTextureContours", &PU::GetTextureContours)
        .StaticMethod("Expend", [](List<Vector3> pList, float offset) {
            std::vector<Vector3> to;
            PU::Expend(pList, to, offset);
            return to;
        });

    RegisterStatic(module, "keln.utils.mesh.QuadGenerator")
        .StaticMethod("Generate",
                      [](float width, float height, int32_t segX, int32_t segY, float uvBias) {
                          return QuadGenerator::Generate(width, height, segX, segY, uvBias);
                      })
        .StaticMethod("Generate",
                      [](Ref<Mesh> mesh, float width, float height, int32_t segX, int32_t segY, float uvBias) {
                          return QuadGenerator::Generate(mesh, width, height, segX, segY, uvBias);
                      })
        .StaticMethod("Generator", [](Vector4 position, Vector4 uv, int32_t segX, int32_t segY, float uvbias) {
            std::vector<Vector3> poses;
            std::vector<Vector2> uvs;
            std::vector<int32_t> indics;
            QuadGenerator::Generator(position, uv, poses, uvs, indics, segX, segY, uvbias);
            return std::tuple(poses, uvs, indics);
        });
}

void RegisterColours(Module& module) {
    RegisterClass<IValueField<Color>>(module, "keln.IColorValueField")
        .Method("SetValue", &IValueField<Color>::SetValue)
        .Method("GetValue", &IValueField<Color>::GetValue);

    RegisterClass<ColorMatrix>(module, "keln.utils.color.ColorMatrix")
        .Constructor<>()
        .Constructor<float, float, float, float>()
        .Constructor<Vector4>()
        .Property("hue", &ColorMatrix::hue, &ColorMatrix::setHue)
        .Property("saturation", &ColorMatrix::saturation, &ColorMatrix::setSaturation)
        .Property("brightness", &ColorMatrix::brightness, &ColorMatrix::setBrightness)
        .Property("contrast", &ColorMatrix::contrast, &ColorMatrix::setContrast)
        .Method("SetDirty", &ColorMatrix::SetDirty)
        .Method("GetMatrix", [](ColorMatrix& m) { return m.GetMatrix(); })
        .Method("GetOffset", [](ColorMatrix& m) { return m.GetOffset(); })
        .Method("ToVector4", &ColorMatrix::ToVector4)
        .Method("Equals",
                [](const ColorMatrix& m, const Value& other) {
                    return Conversion<ColorMatrix>::Match(other) != Fit::None &&
                           m.Equals(FromValue<ColorMatrix>(other));
                })
        .Method("GetHashCode", &ColorMatrix::GetHashCode)
        .Method("ToString", &ColorMatrix::ToString)
        .StaticField("LUMA_R", &ColorMatrix::LUMA_R)
        .StaticField("LUMA_G", &ColorMatrix::LUMA_G)
        .StaticField("LUMA_B", &ColorMatrix::LUMA_B);

    RegisterClass<ColorPlatter>(module, "keln.database.ColorPlatter")
        .Constructor<>()
        .Field("color", &ColorPlatter::color)
        .Field("key", &ColorPlatter::key)
        .Field("name", &ColorPlatter::name)
        .Field("hexColor", &ColorPlatter::hexColor, kTransient)
        .Method("Init", &ColorPlatter::Init);

    namespace CU = ColorUtils;
    RegisterStatic(module, "keln.utils.color.ColorUtils")
        .StaticField("INV_FF", &CU::INV_FF)
        .StaticMethod("InitPlatters", [](List<std::shared_ptr<ColorPlatter>> platters) { CU::InitPlatters(platters); })
        .StaticMethod("TryGetColor",
                      [](const std::string& key) {
                          Color colour;
                          const bool found = CU::TryGetColor(key, colour);
                          return std::tuple(found, colour);
                      })
        .StaticMethod("TryGetColorText",
                      [](const std::string& key) {
                          std::string text;
                          const bool found = CU::TryGetColor(key, text);
                          return std::tuple(found, text);
                      })
        .StaticMethod("ColorToString", &CU::ColorToString)
        .StaticMethod("ColorToInt", &CU::ColorToInt)
        .StaticMethod("IntToColor", &CU::IntToColor)
        .StaticMethod("Mix", &CU::Mix)
        .StaticMethod("StringToColor", &CU::StringToColor)
        .StaticMethod("Html2Color", &CU::Html2Color);
}

void RegisterRenderHelpers(Module& module) {
    namespace SP = ShaderProperty;
    TypeBuilder properties = RegisterStatic(module, "keln.utils.material.ShaderProperty");
#define KELN_REGISTER_ID(field, ...) properties.StaticProperty(#field, [] { return SP::ids().field; });
    KELN_SHADER_PROPERTIES(KELN_REGISTER_ID)
#undef KELN_REGISTER_ID
#define KELN_REGISTER_KEYWORD(constant, text, id, mapped) \
    properties.StaticField(#constant, &SP::constant);     \
    properties.StaticProperty(#id, [] { return SP::ids().id; });
    KELN_SHADER_KEYWORDS(KELN_REGISTER_KEYWORD)
#undef KELN_REGISTER_KEYWORD
    properties.StaticField("KEY_LAYER_LIGHTCOLOR", &SP::KEY_LAYER_LIGHTCOLOR)
        .StaticProperty("KEY_VISIBLE", &SP::KEY_VISIBLE)
        .StaticMethod("Init", &SP::Init)
        .StaticMethod("property_id", &SP::property_id)
        .StaticMethod("HashToProperty", &SP::HashToProperty)
        .StaticMethod("IntToKey", [](int32_t k) {
            std::string text;
            const bool found = SP::IntToKey(k, text);
            return std::tuple(found, text);
        });

    namespace ME = EngineMaterialExtensions;
    RegisterStatic(module, "keln.utils.material.EngineMaterialExtensions")
        .StaticMethod("SetColor", &ME::SetColor)
        .StaticMethod("EnableKey",
                      [](List<Ref<Material>> list, int32_t key, bool value) { ME::EnableKey(list, key, value); })
        .StaticMethod("EnableKey", [](List<Ref<Material>> list, const std::string& key,
                                      bool value) { ME::EnableKey(list, key, value); })
        .StaticMethod("SetRenderQueue",
                      [](List<Ref<Material>> list, int32_t value) { ME::SetRenderQueue(list, value); });

    namespace RE = EngineRenderExtentions;
    RegisterStatic(module, "keln.utils.material.EngineRenderExtentions")
        .StaticMethod("SetColor", [](List<Ref<Renderer>> list, int32_t property,
                                     Color color) { RE::SetColor(list, property, color); })
        .StaticMethod("SetColor", [](Ref<Renderer> renderer, int32_t property,
                                     Color color) { RE::SetColor(renderer, property, color); })
        .StaticMethod("SetFloat",
                      [](List<Ref<Renderer>> list, int32_t property, float val) { RE::SetFloat(list, property, val); })
        .StaticMethod("SetFloat", [](Ref<Renderer> renderer, int32_t property,
                                     float val) { RE::SetFloat(renderer, property, val); })
        .StaticMethod("SetShadowCast",
                      [](List<Ref<Renderer>> list, ShadowCasting val) { RE::SetShadowCast(list, val); });

    namespace TC = TextureCopier;
    RegisterStatic(module, "keln.utils.texture.TextureCopier")
        .StaticProperty("ImageMVP", &TC::ImageMVP)
        .StaticProperty("graphic_blit_mat", &TC::graphic_blit_mat)
        .StaticProperty("copyMaterial", &TC::copyMaterial)
        .StaticMethod("GraphicBlit",
                      [](const Rect& position, Ref<Texture> src, Ref<RenderTexture> dst, Ref<Material> fx,
                         int32_t pass) { TC::GraphicBlit(position, src, dst, fx, pass); })
        .StaticMethod("ClearWithGraphicBlit",
                      [](const Rect& position, Ref<RenderTexture> tex) { TC::ClearWithGraphicBlit(position, tex); })
        .StaticMethod("ClearWithGraphicBlit", [](const Rect& position, Ref<RenderTexture> tex,
                                                 Color color) { TC::ClearWithGraphicBlit(position, tex, color); })
        .StaticMethod("GlBlit", [](const Rect& rc, Ref<Texture> src, Ref<RenderTexture> dst, Ref<Material> fx,
                                   int32_t pass) { TC::GlBlit(rc, src, dst, fx, pass); })
        .StaticMethod("CopyTexture", &TC::CopyTexture);
}

void RegisterAnimation(Module& module) {
    namespace AT = AnimatorType;
    TypeBuilder types = RegisterStatic(module, "keln.utils.animation.AnimatorType");
#define KELN_REGISTER_ID(field, ...) types.StaticProperty(#field, [] { return AT::ids().field; });
    KELN_ANIMATOR_PARAMETERS(KELN_REGISTER_ID)
#undef KELN_REGISTER_ID
    types.StaticProperty("HIT_GROUD_EVENT", [] { return AT::ids().HIT_GROUD_EVENT; })
        .StaticProperty("force_update_types",
                        [] {
                            const auto& ids = AT::ids().force_update_types;
                            return std::vector<int32_t>(ids.begin(), ids.end());
                        })
        .StaticMethod("init", &AT::init)
        .StaticMethod("GetHash", &AT::GetHash)
        .StaticMethod("GetName", &AT::GetName)
        .StaticMethod("IsMandatory", &AT::IsMandatory);

    namespace AE = AnimationExtentsions;
    RegisterStatic(module, "keln.utils.animation.AnimationExtentsions")
        .StaticMethod("Clear", &AE::Clear)
        .StaticMethod("SetNotmalizeTime", &AE::SetNotmalizeTime)
        .StaticMethod("WaitTransitionDone", &AE::WaitTransitionDone)
        .StaticMethod("PlayProcess", [](Ref<Animation> a, PlayMode mode) { return AE::PlayProcess(a, mode); })
        .StaticMethod("PlayProcess", [](Ref<Animation> a, Ref<AnimationClip> clip, PlayMode mode) {
            return AE::PlayProcess(a, clip, mode);
        });
}

}  // namespace

void RegisterGeometryTypes(Module& module) {
    RegisterHashes(module);
    RegisterFloatAndVectorMath(module);
    RegisterLinesAndRectangles(module);
    RegisterMatricesAndShapes(module);
    RegisterPolygons(module);
    RegisterColours(module);
    RegisterRenderHelpers(module);
    RegisterAnimation(module);
}

}  // namespace keln
