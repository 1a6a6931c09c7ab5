/*
 * Tests circles, sectors and strips against a shield's wall, working on (x, z) pairs. A shield's
 * tests first ask whether the shape's own position lies in front of the wall, then measure against
 * the segment between the wall's two ends. Those ends are worked out anew from the shield's fields
 * at each call, so nothing goes stale when it moves or turns.
 */
#include "framework/foundation/math/hit_shapes.h"

#include <fmt/format.h>

#include "framework/foundation/math/line_math.h"
#include "framework/foundation/math/vector_math.h"
#include "platform/core/error.h"
#include "platform/core/number_format.h"

namespace keln {
namespace {

Vector2 Facing(float orient) {
    const Vector3 f = VectorMath::Rotate(Vector3::kForward, orient);
    return {f.x, f.z};
}

}  // namespace

Vector3 ShapeSegment::end() const { return position + Normalized(forward) * length; }

void ShapeSegment::Fill(std::span<Vector3> vertics) const {
    if (vertics.size() < 4) throw ArgumentError("A segment's strip needs room for four corners.");
    const Vector3 f = Normalized(forward);
    // For forward +z this points to -x, the left. From the origin with thickness 2 and length 5
    // the corners are (1, 0, 0), (1, 0, 5), (-1, 0, 5) and (-1, 0, 0).
    const Vector3 side = Vector3(-f.z, 0, f.x) * (thickness / 2);
    const Vector3 e = f * length;
    vertics[0] = position - side;
    vertics[1] = position + e - side;
    vertics[2] = position + e + side;
    vertics[3] = position + side;
}

bool ShapeSegment::HitSegment(Vector2 a, Vector2 b) const {
    const float gap = LineMath2F::SegmentDistance(a, b, VectorMath::ToVec2(position), VectorMath::ToVec2(end()));
    // Strictly less: a strip that just touches does not hit, and one of zero thickness hits
    // nothing, even where the lines cross.
    return gap < thickness * 0.5f;
}

std::string ShapeSegment::ToString() const {
    return fmt::format("segement(P:{}, fwd: {},thick:{},len:{})", VectorMath::ToStringF(position),
                       VectorMath::ToStringF(forward), FormatNumber(thickness), FormatNumber(length));
}

namespace {

Vector2 WallCentre(const ShapeShield& shield) {
    return VectorMath::ToVec2(shield.position) + Facing(shield.orient) * shield.distance;
}

Vector2 WallSide(const ShapeShield& shield) {
    const Vector2 f = Facing(shield.orient);
    return Vector2(-f.y, f.x) * (shield.width / 2);
}

// The sign of the cross product tells the side of the line through both ends. Points on the line
// count as in front, and the line goes on past the wall's ends.
bool InFront(const ShapeShield& shield, Vector2 p) {
    const Vector2 a = shield.rightEnd();
    return VectorMath::Cross(p - a, shield.leftEnd() - a) >= 0;
}

}  // namespace

Vector2 ShapeShield::rightEnd() const { return WallCentre(*this) - WallSide(*this); }
Vector2 ShapeShield::leftEnd() const { return WallCentre(*this) + WallSide(*this); }

bool ShapeShield::Hit(const ShapeCircle& circle) const {
    const Vector2 centre = VectorMath::ToVec2(circle.position);
    return InFront(*this, centre) && circle.radius >= VectorMath::DistanceToSegment(centre, rightEnd(), leftEnd());
}

bool ShapeShield::Hit(const ShapeSector& sector) const {
    const Vector2 apex = VectorMath::ToVec2(sector.position);
    if (!InFront(*this, apex)) return false;
    Vector2 p;
    Vector2 q;
    // Despite its name this is a bit mask, not a count: 1 means only `p` lies on the wall, 2 only
    // `q`, 3 both.
    const int32_t crossings = LineMath2F::SegmentCircleIntersect(rightEnd(), leftEnd(), apex, sector.radius, p, q);
    if (crossings == 0) return false;
    const Vector2 heading = Facing(sector.orient);
    const float half = sector.angle / 2;
    const auto seen = [&](Vector2 point) { return VectorMath::DegreeTo(heading, point - apex) <= half; };
    if (crossings == 1) return seen(p);
    if (crossings == 2) return seen(q);
    // The middle catches a sector narrower than the chord. With a wide wall 3 ahead and radius 5,
    // the crossings lie 4 to each side, about 53 degrees off; a 60 degree sector misses both but
    // takes in the middle.
    return seen((p + q) / 2) || seen(p) || seen(q);
}

bool ShapeShield::Hit(const ShapeSegment& segment) const {
    if (!InFront(*this, VectorMath::ToVec2(segment.position))) return false;
    // The facing has no height, so only the level part of `forward` counts. Flight parallel to the
    // wall gives 0 and still goes on to the distance test.
    if (Dot(VectorMath::Rotate(Vector3::kForward, orient), segment.forward) > 0) return false;
    return segment.HitSegment(rightEnd(), leftEnd());
}

std::string ShapeShield::ToString() const {
    return fmt::format("shield(P:{}, rot:{}, w:{}, d:{} )", VectorMath::ToStringF(position), FormatNumber(orient),
                       FormatNumber(width), FormatNumber(distance));
}

}  // namespace keln
