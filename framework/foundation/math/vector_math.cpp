#include "framework/foundation/math/vector_math.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/number_format.h"
#include "platform/core/numeric.h"

namespace keln::VectorMath {
namespace {

std::string Text(float value) { return FormatNumber(value); }

template <class V>
std::string ListText(std::span<const V> vs) {
    std::string text = "[ ";
    for (size_t at = 0; at < vs.size(); ++at) {
        text += platform::ToString(vs[at]);
        text += at + 1 == vs.size() ? " ]" : " , ";
    }
    return text;
}

float RoundTo(float value, int32_t digits) {
    if (digits < 0 || digits > 15) throw OutOfRangeError("Rounding digits must be between 0 and 15, inclusive.");
    const double scale = std::pow(10.0, digits);
    return static_cast<float>(RoundHalfEven(static_cast<double>(value) * scale) / scale);
}

float Whole(float value) { return static_cast<float>(platform::RoundToInt(value)); }

/// Sine and cosine as the engine's single-precision calls give them.
float Sin(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
float Cos(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }
float Atan2(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }

/// Where along a→b the foot of `v` lies, as a fraction of the segment.
template <class V>
float SegmentFraction(V v, V a, V b) {
    const V along = b - a;
    return platform::Dot(v - a, along) / along.sqrMagnitude();
}

template <class V>
V NearestOnSegment(V v, V a, V b) {
    const float t = SegmentFraction(v, a, b);
    if (t < 0) return a;
    if (t > 1) return b;
    return a + (b - a) * t;
}

}  // namespace

std::array<Vector2, 4>& uvs() {
    static std::array<Vector2, 4> scratch{};
    return scratch;
}
std::array<Vector3, 4>& verts() {
    static std::array<Vector3, 4> scratch{};
    return scratch;
}
std::array<UiVertex, 4>& vertex() {
    static std::array<UiVertex, 4> scratch{};
    return scratch;
}
std::array<int32_t, 6>& quadIndics() {
    static std::array<int32_t, 6> scratch{0, 1, 2, 2, 3, 0};
    return scratch;
}
std::array<Plane, 6>& test_planes() {
    static std::array<Plane, 6> scratch{};
    return scratch;
}

// ---- 2D ----

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float PerpDotOf(Vector2 a, Vector2 b) { return Cross(a, b); }

int32_t Sign(Vector2 a, Vector2 b) {
    const float cross = Cross(a, b);
    if (cross < 0) return -1;
    return cross == 0 ? 0 : 1;
}

float LeftOf(Vector2 c, Vector2 a, Vector2 b) { return (a.x - c.x) * (b.y - a.y) - (a.y - c.y) * (b.x - a.x); }
Vector2 GetPerp(Vector2 v) { return {-v.y, v.x}; }
Vector2 Projection(Vector2 a, Vector2 b) { return b * (platform::Dot(a, b) / platform::Dot(b, b)); }

bool IsParrallel(Vector2 a, Vector2 b) {
    const Vector2 na = Normalized(a);
    const Vector2 nb = Normalized(b);
    return na == nb || na == -nb;
}

float AngleTo(Vector2 a, Vector2 b) {
    const float cosine = platform::Dot(a, b) / (a.magnitude() * b.magnitude());
    return static_cast<float>(std::acos(static_cast<double>(Clamp(cosine, -1.0f, 1.0f))));
}
float DegreeTo(Vector2 a, Vector2 b) { return AngleTo(a, b) * RAD_DEGREE; }
float CalcOrientV2(Vector2 dir) { return Atan2(dir.x, dir.y) * kHeadingDegrees; }

bool Inside(Vector2 a, Vector2 topLeft, Vector2 botRight) {
    return topLeft.x <= a.x && a.x <= topLeft.x + botRight.x && topLeft.y <= a.y && a.y <= topLeft.y + botRight.y;
}

Vector2 Truncate(Vector2 v, float max) { return v.sqrMagnitude() > max * max ? v * (max / v.magnitude()) : v; }

bool IsEqual(Vector2 a, Vector2 b, float sqrEpilon) { return (a - b).sqrMagnitude() < sqrEpilon; }
bool IsNaN(Vector2 v) { return std::isnan(v.x) || std::isnan(v.y); }
Vector2 RoundToInt(Vector2 v) { return {Whole(v.x), Whole(v.y)}; }
Vector3 ToVec3(Vector2 v) { return {v.x, 0, v.y}; }

float SqrDistanceToSegment(Vector2 v, Vector2 a, Vector2 b) { return (v - NearestOnSegment(v, a, b)).sqrMagnitude(); }
float DistanceToSegment(Vector2 v, Vector2 a, Vector2 b) { return std::sqrt(SqrDistanceToSegment(v, a, b)); }
float SqrDistanceToLine(Vector2 v, Vector2 a, Vector2 b) {
    return (v - (a + (b - a) * SegmentFraction(v, a, b))).sqrMagnitude();
}
float DistanceToLine(Vector2 v, Vector2 a, Vector2 b) { return std::sqrt(SqrDistanceToLine(v, a, b)); }

Vector2 Rotate(Vector2 v, float degree) {
    const float rad = degree * DEGREE_RAD;
    const float cos = Cos(rad);
    const float sin = Sin(rad);
    return {v.x * cos - v.y * sin, v.x * sin + v.y * cos};
}

std::string ToStringF(Vector2 v) { return fmt::format("({}f,{}f)", Text(v.x), Text(v.y)); }
std::string ToString(std::span<const Vector2> vs) { return ListText(vs); }

// ---- 3D ----

float Dot(Vector3 v, Vector3 a) { return platform::Dot(v, a); }
Vector2 ToVec2(Vector3 v) { return {v.x, v.z}; }
Vector3 Rotate(Vector3 v, float degree) { return rotate_to_rad(v, degree * DEGREE_RAD); }

Vector3 rotate_to_rad(Vector3 v, float rad) {
    const float cos = Cos(rad);
    const float sin = Sin(rad);
    return {v.x * cos + v.z * sin, v.y, v.z * cos - v.x * sin};
}

Vector3 RotateTo(Vector3 v, Vector3 dir) { return rotate_to_rad(v, Atan2(dir.x, dir.z)); }

float CalcOrientation(Vector3 dir) {
    if (dir.sqrMagnitude() < 1e-5f) return 0;
    return Atan2(dir.x, dir.z) * kHeadingDegrees;
}

Vector3 NearestToSegment(Vector3 v, Vector3 a, Vector3 b) { return NearestOnSegment(v, a, b); }
float DistanceToSegment(Vector3 v, Vector3 a, Vector3 b) { return Distance(v, NearestOnSegment(v, a, b)); }
Vector3 NearestToLine(Vector3 v, Vector3 a, Vector3 b) { return a + (b - a) * SegmentFraction(v, a, b); }

Vector3 Truncate(Vector3 v, float max) { return v.sqrMagnitude() > max * max ? Normalized(v) * max : v; }

Vector3 Truncate(Vector3 v, float min, float max) {
    const float length = v.magnitude();
    if (length < min) return Normalized(v) * min;
    if (length > max) return Normalized(v) * max;
    return v;
}

Vector3 Round(Vector3 v, int32_t digit) { return {RoundTo(v.x, digit), RoundTo(v.y, digit), RoundTo(v.z, digit)}; }
Vector3 RoundToInt(Vector3 v) { return {Whole(v.x), Whole(v.y), Whole(v.z)}; }
bool IsNaN(Vector3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

bool IsNaN(const Matrix4x4& matrix) {
    for (int index = 0; index < 16; ++index) {
        if (std::isnan(matrix[index])) return true;
    }
    return false;
}

bool IsEqual(Vector3 a, Vector3 b, float sqrEpilon) { return (a - b).sqrMagnitude() < sqrEpilon; }
bool IsEqual(const Bounds& boxA, const Bounds& boxB, float sqrEpilon) {
    return IsEqual(boxA.center, boxB.center, sqrEpilon) && IsEqual(boxA.extents, boxB.extents, sqrEpilon);
}

void CalcUp(Vector3 dir, Vector3& right, Vector3& up) {
    const Vector3 reference = std::abs(dir.y) > 0.999f ? Vector3::kForward : Vector3::kUp;
    right = Normalized(platform::Cross(reference, dir));
    up = platform::Cross(dir, right);
}

void CalcPolyCenter(std::span<const Vector3> vs, Vector3& center) {
    Vector3 sum;
    for (const Vector3& point : vs) sum += point;
    center = sum / static_cast<float>(vs.size());
}

bool InSector(Vector3 pos, Vector3 origin, float orient, float angle, float radius) {
    const Vector3 d = pos - origin;
    if (d.sqrMagnitude() > radius * radius) return false;
    const float rad = orient * DEGREE_RAD;
    const Vector3 facing(Sin(rad), 0, Cos(rad));
    const float q = std::sqrt(d.sqrMagnitude() * facing.sqrMagnitude());
    if (q < 1e-15f) return angle > 0;
    const float cosine = Clamp(platform::Dot(d, facing) / q, -1.0f, 1.0f);
    return static_cast<float>(std::acos(static_cast<double>(cosine))) * kHeadingDegrees < angle;
}

int32_t IntDegree(float orient, int32_t segments) {
    if (segments < 1) throw OutOfRangeError(fmt::format("A circle cannot be cut into {} segments.", segments));
    const float step = 360.0f / static_cast<float>(segments);
    const float turn = Repeat(orient + step / 2, 360);
    const auto count = static_cast<float>(segments);
    float k = std::trunc(turn / step);
    k = std::trunc(Clamp(k - std::floor(k / count) * count, 0.0f, count));
    return SaturatingCast<int32_t>(step * k);
}

Vector3 IntDegree(Vector3 dir, int32_t segments) {
    const float length = dir.magnitude();
    const Vector3 n = Normalized(dir);
    const double heading = std::atan2(static_cast<double>(n.z), static_cast<double>(n.x)) * RAD_DEGREE;
    const double snapped = IntDegree(static_cast<float>(heading), segments) * static_cast<double>(DEGREE_RAD);
    return {static_cast<float>(length * std::cos(snapped)), length * n.y,
            static_cast<float>(length * std::sin(snapped))};
}

float LimitAngle(float orient, float angles, float zeroOffset) {
    const float step = 360 / angles;
    return step * std::floor((orient + zeroOffset - step / 2) / step) + zeroOffset;
}

std::string VString(Vector3 v) { return fmt::format("({},{},{})", Text(v.x), Text(v.y), Text(v.z)); }
std::string ToString(Vector3 v) { return ToStringF(v); }
std::string ToStringF(Vector3 v) { return fmt::format("({}f,{}f,{}f)", Text(v.x), Text(v.y), Text(v.z)); }

std::string ToStringF(Vector4 v) {
    const auto fixed = [](float value) { return FormatNumber(value, "F"); };
    return fmt::format("({}f,{}f,{}f,{}f)", fixed(v.x), fixed(v.y), fixed(v.z), fixed(v.w));
}

std::string ToStringF(Quaternion q) {
    return fmt::format("({}f,{}f,{}f,{}f)", Text(q.x), Text(q.y), Text(q.z), Text(q.w));
}

std::string ToString(std::span<const Vector3> vs) { return ListText(vs); }

void PrintVectors(std::span<const Vector3> vs) {
    std::string text;
    for (const Vector3& v : vs) text += platform::ToString(v) + "\n";
    Log::Info(text);
}

}  // namespace keln::VectorMath
