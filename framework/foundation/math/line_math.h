#pragma once

#include <cstdint>

#include "framework/foundation/vocabulary.h"
#include "platform/math/vector.h"

namespace keln {

/// The line through `point` along `direction`.
struct Line {
    Vector2 point;
    Vector2 direction;

    bool operator==(const Line&) const = default;
};

/// Crossings of 2D segments, lines and circles. Stateless; any thread.
///
/// Parallel segments and lines never cross, collinear overlapping ones included. Segment ends count as on them.
/// Where nothing crosses, the out points are zero.
namespace LineMath2F {

bool SegmentsIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& intersection);
bool SegmentsIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d);
/// 0 when they cross; else the least distance from an end of one to the other.
float SegmentDistance(Vector2 a, Vector2 b, Vector2 c, Vector2 d);
/// Whether the lines through a, b and through c, d are not parallel.
bool LineIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& intersection);
bool LineIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d);
bool LineIntersect(const Line& lineA, const Line& lineB, Vector2& inter);
/// Where the line through a and b meets the circle: 0, or 2 with `segA` the point toward a. A tangent gives two equal
/// points.
int32_t LineCircleIntersect(Vector2 a, Vector2 b, Vector2 c, float radius, Vector2& segA, Vector2& segB);
/// The same points, kept only where they lie on the segment: bit 1 for `segA`, bit 2 for `segB`.
int32_t SegmentCircleIntersect(Vector2 a, Vector2 b, Vector2 c, float radius, Vector2& segA, Vector2& segB);

}  // namespace LineMath2F
}  // namespace keln
