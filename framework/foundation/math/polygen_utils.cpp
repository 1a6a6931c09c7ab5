/*
 * Answers geometric questions about flat polygons and builds new outlines from points. Random
 * positions come from picking a triangle by area and then a point within it, while `Overlap`
 * gathers the points common to two polygons and hands them to the convex walk. The convex and
 * concave walks share their helpers: both begin at the leftmost point heading up, turn as little
 * as possible at each step and use up the list they are given. Callers who still need their points
 * must pass a copy.
 */
#include "framework/foundation/math/polygen_utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/foundation/containers/list_pool.h"
#include "framework/foundation/math/line_math.h"
#include "framework/foundation/math/rect_math.h"
#include "framework/foundation/math/vector_math.h"
#include "platform/core/error.h"
#include "platform/graphics/texture.h"
#include "platform/math/random.h"

namespace keln::PolygenUtils {
namespace {

double Draw(Random* rand) { return rand ? rand->NextDouble() : SharedRandom::Between(0, 1); }

const Vector3& Corner(std::span<const Vector3> contours, int32_t at) {
    if (at < 0 || static_cast<size_t>(at) >= contours.size()) {
        throw OutOfRangeError("A triangle names a corner that the contour does not have.");
    }
    return contours[static_cast<size_t>(at)];
}

/// Degrees between the two; 0 when either has next to no length.
float AngleBetween(Vector2 a, Vector2 b) {
    const float lengths = a.magnitude() * b.magnitude();
    if (lengths < 1e-15f) return 0;
    // Rounding can push the quotient just past 1, where `acos` gives no number. The result has no
    // sign and lies between 0 and 180.
    const float cosine = Clamp(VectorMath::Dot(a, b) / lengths, -1.0f, 1.0f);
    return static_cast<float>(std::acos(static_cast<double>(cosine))) * 57.29578f;
}

/// The step of an outline walk: drops the last point when it lies on the line to the new one.
void AppendStep(std::vector<Vector2>& to, Vector2 chosen) {
    if (to.size() >= 2) {
        const Vector2 p1 = to[to.size() - 1];
        const Vector2 p2 = to[to.size() - 2];
        // With (0, 0) and (0, 1) in the list, a step to (0, 3) gives angle 0 and replaces (0, 1),
        // so a straight run keeps only its ends. Bends so slight that the cosine rounds to 1 are
        // flattened too.
        if (AngleBetween(chosen - p2, p1 - p2) == 0) to.pop_back();
    }
    to.push_back(chosen);
}

// Takes out one entry only, so further copies of the point stay in the list and the walks have to
// skip them by distance.
void RemoveFirst(std::vector<Vector2>& corners, Vector2 point) {
    const auto found = std::find(corners.begin(), corners.end(), point);
    if (found != corners.end()) corners.erase(found);
}

/// The leftmost point, the earliest on ties.
size_t Leftmost(const std::vector<Vector2>& corners) {
    if (corners.empty()) throw OutOfRangeError("An outline needs at least one point.");
    size_t best = 0;
    for (size_t at = 1; at < corners.size(); ++at) {
        if (corners[at].x < corners[best].x) best = at;
    }
    return best;
}

// Appends to `to` while still reading `points`, so `points` must not be a view of `to`. No points
// append nothing.
template <class Point>
void Offset(std::span<const Point> points, std::vector<Vector3>& to, float offset, Vector3 (*position)(const Point&)) {
    const size_t n = points.size();
    RecycleListVO<Vector3> directions;
    std::vector<Vector3>& edges = directions.list();
    for (size_t at = 0; at < n; ++at) {
        const Vector3 from = position(points[at]);
        const Vector3 along = position(points[(at + 1) % n]) - from;
        edges.push_back(along.magnitude() <= 1e-5f ? Vector3::kZero : along / along.magnitude());
    }
    for (size_t at = 0; at < n; ++at) {
        const Vector3 a = edges[(at + n - 1) % n];
        const Vector3 b = edges[at];
        // The sine of the turn from the incoming to the outgoing edge, scaled by the edges' flat
        // lengths. Its sign follows the turn, so a positive offset moves a clockwise contour
        // outward: at corner (0, 1) in (x, z), with edges (0, 1) and (1, 0), s is −1 and an offset
        // of 1 gives (−1, 2).
        float s = a.x * b.z - a.z * b.x;
        // Keeps the division finite where the edges are parallel or one has no length.
        if (std::abs(s) < 1e-5f) s = 1e-5f;
        const float k = offset / s;
        const Vector3 p = position(points[at]);
        to.emplace_back(p.x + k * (b.x - a.x), p.y, p.z + k * (b.z - a.z));
    }
}

}  // namespace

int32_t max_value(int32_t a, int32_t b, int32_t c) { return std::max({a, b, c}); }
int32_t min_value(int32_t a, int32_t b, int32_t c) { return std::min({a, b, c}); }

bool InsideTriangle(std::span<const Vertex> contours, Vector2 p, int32_t a, int32_t b, int32_t c) {
    if (max_value(a, b, c) >= static_cast<int64_t>(contours.size()) || min_value(a, b, c) < 0) return false;
    const Vector2 A = contours[static_cast<size_t>(a)].ToVec2();
    const Vector2 B = contours[static_cast<size_t>(b)].ToVec2();
    const Vector2 C = contours[static_cast<size_t>(c)].ToVec2();
    // The sides are taken in order round the triangle, so equal signs put the point on the same
    // side of all three, whichever way the triangle runs.
    const int32_t s1 = VectorMath::Sign(p - A, B - A);
    const int32_t s2 = VectorMath::Sign(p - B, C - B);
    const int32_t s3 = VectorMath::Sign(p - A, A - C);
    return s1 == s2 && s2 == s3;
}

const Triangle* random_triangle(std::span<const Vector3> contours, std::span<const Triangle> tris, Random* rand) {
    if (tris.empty()) return nullptr;
    // Returns without a draw, so a seeded source advances by one number less than it does for a
    // longer list.
    if (tris.size() == 1) return &tris[0];
    RecycleListVO<float> sums;
    std::vector<float>& running = sums.list();
    float total = 0;
    for (const Triangle& tri : tris) {
        const Vector3 a = Corner(contours, tri.a);
        // This is twice the area, heights included; the factor cancels in the division below.
        // Doubled areas 1 and 3 run up to 1 and 4, so draws below 0.25 pick the first triangle and
        // the rest the second.
        total += Cross(Corner(contours, tri.b) - a, Corner(contours, tri.c) - a).magnitude();
        running.push_back(total);
    }
    const double r = Draw(rand);
    for (size_t at = 0; at < tris.size(); ++at) {
        if (running[at] / total > r) return &tris[at];
    }
    // Reached when the draw is not below the last ratio, or when all areas are zero and the ratios
    // are not numbers.
    return &tris.back();
}

Vector2 RandomPosition2(std::span<const Vector3> contours, std::span<const Triangle> tris, Random* seed) {
    const Triangle* tri = random_triangle(contours, tris, seed);
    return tri ? random_vec2(contours, tri->a, tri->b, tri->c, seed) : Vector2::kZero;
}

Vector3 RandomPosition3(std::span<const Vector3> contours, std::span<const Triangle> tris, Random* seed) {
    const Triangle* tri = random_triangle(contours, tris, seed);
    return tri ? random_vec3(contours, tri->a, tri->b, tri->c, seed) : Vector3::kZero;
}

Vector3 random_vec3(std::span<const Vector3> contours, int32_t a, int32_t b, int32_t c, Random* rand) {
    const Vector3 A = Corner(contours, a);
    const Vector3 B = Corner(contours, b);
    const Vector3 C = Corner(contours, c);
    const auto r1 = static_cast<float>(Draw(rand));
    const auto r2 = static_cast<float>(Draw(rand));
    // The three weights add up to 1. Area grows with the square of the distance from A, so without
    // the root the points would crowd towards A. With r1 = 0.25 and r2 = 0.5, m is 0.5 and the
    // weights are 0.5, 0.25 and 0.25.
    const float m = std::sqrt(r1);
    return A * (1 - m) + B * (m * (1 - r2)) + C * (m * r2);
}

Vector2 random_vec2(std::span<const Vector3> contours, int32_t a, int32_t b, int32_t c, Random* rand) {
    return VectorMath::ToVec2(random_vec3(contours, a, b, c, rand));
}

bool Contains(Vector2 p, std::span<const Vector2> vertices) {
    bool inside = false;
    for (size_t i = 0, j = 1; i < vertices.size(); ++i, ++j) {
        const Vector2 from = vertices[i];
        const Vector2 to = vertices[j % vertices.size()];
        // Counts edges to the right of the point. One end of the height range is left out, so a
        // corner shared by two edges is not counted twice, and a level edge never spans, which
        // keeps the division below from meeting zero.
        const bool spans = (p.y >= from.y && p.y < to.y) || (p.y < from.y && p.y >= to.y);
        if (spans && p.x < from.x + (to.x - from.x) * (p.y - from.y) / (to.y - from.y)) inside = !inside;
    }
    return inside;
}

bool Overlap(std::span<const Vector2> poly1, std::span<const Vector2> poly2, std::vector<Vector2>& interPoly) {
    // Cleared before the polygons are read, so neither of them may be a view of `interPoly`. It
    // also stays empty when the answer is false.
    interPoly.clear();
    if (poly1.size() < 3 || poly2.size() < 3) return false;
    if (!RectMath2F::CaculateBoundary(poly1).Overlaps(RectMath2F::CaculateBoundary(poly2))) return false;
    for (size_t i = 0; i < poly1.size(); ++i) {
        for (size_t j = 0; j < poly2.size(); ++j) {
            Vector2 crossing;
            if (LineMath2F::SegmentsIntersect(poly1[i], poly1[(i + 1) % poly1.size()], poly2[j],
                                              poly2[(j + 1) % poly2.size()], crossing)) {
                interPoly.push_back(crossing);
            }
        }
    }
    // Corners inside the other polygon complete the crossings; they alone reveal a polygon lying
    // wholly within the other.
    for (const Vector2& point : poly1) {
        if (Contains(point, poly2)) interPoly.push_back(point);
    }
    for (const Vector2& point : poly2) {
        if (Contains(point, poly1)) interPoly.push_back(point);
    }
    if (interPoly.empty()) return false;
    RecycleListVO<Vector2> copy;
    // The walk takes points out of its first list and clears its second, so the two must be
    // separate.
    copy.list() = interPoly;
    CreateConvexOutside(copy.list(), interPoly);
    return true;
}

bool Overlap(std::span<const Vector2> poly1, std::span<const Vector2> poly2) {
    RecycleListVO<Vector2> scratch;
    return Overlap(poly1, poly2, scratch.list());
}

// The start stays in `corners` so that the walk can choose it again and close. For the unit square
// from (0, 0), the angles to the other corners are 0, 45 and 90 degrees, so it goes to (0, 1),
// then (1, 1), (1, 0) and back. Each step removes a point, which bounds the loop.
void CreateConvexOutside(std::vector<Vector2>& corners, std::vector<Vector2>& to) {
    const Vector2 start = corners[Leftmost(corners)];
    to.clear();
    to.push_back(start);
    Vector2 direction(0, 1);
    Vector2 current = start;
    while (true) {
        // Above the largest angle possible, so the first measurable candidate is taken; on ties
        // the earlier one stays.
        float best = 360;
        const Vector2* chosen = nullptr;
        for (const Vector2& q : corners) {
            if ((q - current).sqrMagnitude() < kSamePointSquared) continue;
            const float angle = AngleBetween(direction, q - current);
            if (angle < best) {
                best = angle;
                chosen = &q;
            }
        }
        // Nothing left to turn to (only duplicates of the current point, or points that are not numbers).
        if (!chosen) return;
        // Copied, because the removal below shifts the entries that `chosen` points into.
        const Vector2 next = *chosen;
        AppendStep(to, next);
        RemoveFirst(corners, next);
        direction = next - current;
        current = next;
        if ((next - start).sqrMagnitude() < kSamePointSquared) return;
    }
}

std::vector<Vector2> CreateConvexOutside(std::vector<Vector2>& corners) {
    std::vector<Vector2> to;
    CreateConvexOutside(corners, to);
    return to;
}

std::vector<Vector2> CreateConcaveOutside(std::vector<Vector2>& corners) {
    const size_t first = Leftmost(corners);
    std::vector<Vector2> result{corners[first]};
    Vector2 current = corners[first];
    // Unlike in the convex walk the start is removed, so the outline is left open.
    corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(first));
    Vector2 direction(0, 1);
    while (!corners.empty()) {
        // The search widens in whole rounds k, taking in the points up to √k away, until one finds a point: so the
        // round that ends it is the first whole k at or beyond the nearest point.
        float nearest = std::numeric_limits<float>::infinity();
        for (const Vector2& q : corners) {
            const float d2 = (q - current).sqrMagnitude();
            if (d2 >= kSamePointSquared && d2 < nearest) nearest = d2;
        }
        // Only duplicates of the current point are left, or points that are not numbers.
        if (nearest == std::numeric_limits<float>::infinity()) break;
        // Compared with squared distances: a nearest value of 2.5 gives round 3, which admits
        // points up to √3 away, and 0.25 gives round 1. Among those admitted the smallest turn
        // wins, not the smallest distance.
        const double round = std::max(1.0, std::ceil(static_cast<double>(nearest)));
        const Vector2* found = nullptr;
        float best = 360;
        for (const Vector2& q : corners) {
            const float d2 = (q - current).sqrMagnitude();
            if (!(d2 >= kSamePointSquared && d2 <= round)) continue;
            const float angle = AngleBetween(direction, q - current);
            if (angle < best) {
                best = angle;
                found = &q;
            }
        }
        if (!found) break;
        const Vector2 next = *found;
        AppendStep(result, next);
        RemoveFirst(corners, next);
        direction = next - current;
        current = next;
    }
    return result;
}

std::vector<Vector2> GetTextureContours(Ref<PixelTexture> tex) {
    const std::vector<Color> pixels = tex->GetPixels({0, 0, tex->width(), tex->height()});
    std::vector<Vector2> opaque;
    for (int32_t column = 0; column < tex->width(); ++column) {
        for (int32_t row = 0; row < tex->height(); ++row) {
            // Pixels are stored row by row: at width 4, column 1 of row 2 is entry 9.
            if (pixels[static_cast<size_t>(row) * static_cast<size_t>(tex->width()) + static_cast<size_t>(column)].a >
                0) {
                opaque.emplace_back(static_cast<float>(column), static_cast<float>(row));
            }
        }
    }
    // Throws `OutOfRangeError` when no pixel has alpha above 0, as the list is then empty.
    return CreateConcaveOutside(opaque);
}

void Expend(std::span<const Vector3> pList, std::vector<Vector3>& to, float offset) {
    Offset<Vector3>(pList, to, offset, [](const Vector3& p) { return p; });
}

void Expend(std::span<const Vertex> pList, std::vector<Vector3>& to, float offset) {
    Offset<Vertex>(pList, to, offset, [](const Vertex& p) { return p.ToVec(); });
}

}  // namespace keln::PolygenUtils
