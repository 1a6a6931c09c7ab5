/*
 * Finds where 2D lines, segments and circles meet. One solver gives the meeting point of two lines
 * as fractions along each; the segment forms also require both fractions to lie from 0 to 1, while
 * the line forms take any value. The circle forms work from the foot of the perpendicular, and the
 * segment one filters the points of the line one.
 */
#include "framework/foundation/math/line_math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "framework/foundation/math/vector_math.h"

namespace keln::LineMath2F {
namespace {

// Fractions of the way along each line: 0 is its first point, 1 its second, and other values lie
// beyond the ends.
struct Crossing {
    float t = 0;
    float s = 0;
};

/// Where along a→b (t) and along c→d (s) the two lines meet; nothing when they are parallel.
std::optional<Crossing> Meet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    // Also 0 when either pair is a single point, so a segment without length crosses nothing.
    const float den = VectorMath::Cross(b - a, d - c);
    if (den == 0) return std::nullopt;
    // Crossing a + t(b - a) = c + s(d - c) with one direction removes the other unknown. For
    // (0,0)→(4,0) and (1,-1)→(1,1), `den` is 8, t = 2/8 and s = 4/8, which meet at (1, 0).
    return Crossing{VectorMath::Cross(d - c, a - c) / den, VectorMath::Cross(b - a, a - c) / den};
}

bool Within(float fraction) { return fraction >= 0 && fraction <= 1; }

}  // namespace

bool SegmentsIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& intersection) {
    const std::optional<Crossing> crossing = Meet(a, b, c, d);
    if (crossing && Within(crossing->s) && Within(crossing->t)) {
        intersection = a + (b - a) * crossing->t;
        return true;
    }
    intersection = Vector2::kZero;
    return false;
}

bool SegmentsIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    Vector2 ignored;
    return SegmentsIntersect(a, b, c, d, ignored);
}

float SegmentDistance(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    if (SegmentsIntersect(a, b, c, d)) return 0;
    float least = std::numeric_limits<float>::max();
    // When two segments do not cross, an end of one is among the nearest points, so four checks
    // are enough. Collinear overlaps reach here too and get 0 from an end lying on the other.
    // Squares are compared so that one root does.
    least = std::min(least, VectorMath::SqrDistanceToSegment(a, c, d));
    least = std::min(least, VectorMath::SqrDistanceToSegment(b, c, d));
    least = std::min(least, VectorMath::SqrDistanceToSegment(c, a, b));
    least = std::min(least, VectorMath::SqrDistanceToSegment(d, a, b));
    return std::sqrt(least);
}

bool LineIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& intersection) {
    const std::optional<Crossing> crossing = Meet(a, b, c, d);
    intersection = crossing ? a + (b - a) * crossing->t : Vector2::kZero;
    return crossing.has_value();
}

bool LineIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d) { return Meet(a, b, c, d).has_value(); }

bool LineIntersect(const Line& lineA, const Line& lineB, Vector2& inter) {
    return LineIntersect(lineA.point, lineA.point + lineA.direction, lineB.point, lineB.point + lineB.direction, inter);
}

int32_t LineCircleIntersect(Vector2 a, Vector2 b, Vector2 c, float radius, Vector2& segA, Vector2& segB) {
    segA = segB = Vector2::kZero;
    const Vector2 dir = b - a;
    const Vector2 foot = a + VectorMath::Projection(c - a, dir);
    const float squared = (foot - c).sqrMagnitude();
    if (squared > radius * radius) return 0;
    const float half = std::sqrt(radius * radius - squared);
    const Vector2 unit = Normalized(dir);
    segA = foot - unit * half;
    segB = foot + unit * half;
    return 2;
}

int32_t SegmentCircleIntersect(Vector2 a, Vector2 b, Vector2 c, float radius, Vector2& segA, Vector2& segB) {
    if (LineCircleIntersect(a, b, c, radius, segA, segB) == 0) return 0;
    const Vector2 dir = b - a;
    // The dot product over the squared length is the fraction along a→b. For (0,0)→(10,0) and a
    // circle of radius 5 about the origin, `segA` gets -0.5 and is dropped, `segB` gets 0.5 and is
    // kept, so the result is 2.
    const auto onSegment = [&](Vector2 point) { return Within(VectorMath::Dot(point - a, dir) / dir.sqrMagnitude()); };
    int32_t kept = 0;
    if (onSegment(segA)) {
        kept |= 1;
    } else {
        segA = Vector2::kZero;
    }
    if (onSegment(segB)) {
        kept |= 2;
    } else {
        segB = Vector2::kZero;
    }
    return kept;
}

}  // namespace keln::LineMath2F
