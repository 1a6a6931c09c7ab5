/*
 * Computes with axis-aligned rectangles and boxes: bounds of point sets, fitting, and tests of
 * segments and convex polygons against a rectangle. The edge tests go through `fill`, which writes
 * the corners into the static array behind `rectV`, and then walk that array, so `fill` must run
 * first and a later `fill` replaces what an earlier one left. `PolygenIntersect` ties the pieces
 * together: it gathers candidate points with `AddVertex`, averages them, and lets `clock_wise` put
 * them in order. `clock_wise` likewise keeps its centre in a static comparer.
 */
#include "framework/foundation/math/rect_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/foundation/containers/list_pool.h"
#include "framework/foundation/math/line_math.h"
#include "framework/foundation/math/vector_math.h"
#include "platform/core/error.h"

namespace keln {
namespace RectMath2F {
namespace {

/// The squared point tolerance: 1e-5 × 1e-5 in single precision.
constexpr float kSamePoint = 1e-5f * 1e-5f;

template <class Range, class Point>
Rect Bound(const Range& items, Point point) {
    // Starting from the infinities lets the first point set both corners. With no items they stay
    // inverted, which callers can meet as an infinite rectangle.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    Vector2 min(kInfinity, kInfinity);
    Vector2 max(-kInfinity, -kInfinity);
    for (const auto& item : items) {
        const Vector2 p = point(item);
        // The running value comes first on purpose: `std::min` and `std::max` return their first
        // argument when a comparison with NaN fails, so a NaN coordinate is passed over.
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return Rect::FromMinMax(min, max);
}

}  // namespace

bool ClockWise::operator()(Vector2 a, Vector2 b) const {
    const Vector2 da = a - center;
    const Vector2 db = b - center;
    // The angles run from −π to π, so about the origin (0, −1) at −π/2 sorts before (1, 0) at 0,
    // and (−1, 0) at π comes last.
    return std::atan2(da.y, da.x) < std::atan2(db.y, db.x);
}

std::array<Vector2, 4>& rectV() {
    static std::array<Vector2, 4> corners{};
    return corners;
}

ClockWise& s_clock_wise() {
    static ClockWise comparer;
    return comparer;
}

Rect CaculateBoundary(std::span<const Vector3> points) {
    return Bound(points, [](const Vector3& p) { return p.xy(); });
}

Rect CaculateBoundary(std::span<const Vector2> points) {
    // Without this return an empty span would give the infinite rectangle that the other overloads
    // give.
    if (points.empty()) return {};
    return Bound(points, [](Vector2 p) { return p; });
}

Rect CaculateBoundary(std::span<const UiVertex> verts) {
    return Bound(verts, [](const UiVertex& v) { return v.position.xy(); });
}

Rect CaculateUVArea(std::span<const UiVertex> verts) {
    return Bound(verts, [](const UiVertex& v) { return v.uv0.xy(); });
}

Rect Union(const Rect& a, const Rect& b) {
    return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                            {std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax())});
}

Rect GetDrawRect(const Rect& image, const Rect& area) {
    // For a 200 × 100 image in a 100 × 100 area, k is 2 and exceeds 1, so the width stays 100, the
    // height becomes 50 and y moves up by 25. Heights of zero must be kept out by the caller.
    const float k = image.width / image.height;
    Rect result = area;
    if (k > area.width / area.height) {
        result.height = area.width / k;
        result.y += (area.height - result.height) / 2;
    } else {
        result.width = k * area.height;
        result.x += (area.width - result.width) / 2;
    }
    return result;
}

bool Contains(std::span<const Vector2> controus, Vector2 p) {
    for (size_t i = 0; i < controus.size(); ++i) {
        const Vector2 from = controus[i];
        // The modulo closes the polygon from the last point to the first. It is not reached for an
        // empty span, whose loop never runs.
        const Vector2 to = controus[(i + 1) % controus.size()];
        // A positive product puts `p` on the outer side of the edge. Zero, on the edge's line,
        // passes, which is what makes the border count as inside.
        if (VectorMath::Cross(p - from, to - from) > 0) return false;
    }
    return true;
}

void clock_wise(std::vector<Vector2>& list, Vector2 center) {
    ClockWise& comparer = s_clock_wise();
    comparer.center = center;
    // The sort takes a copy of the comparer, so the centre has to be set before this call. Points
    // at equal angles keep their order in the list.
    std::stable_sort(list.begin(), list.end(), comparer);
}

Rect Extend(const Rect& rect, float w, float h) {
    return {rect.x - w, rect.y - h, rect.width + 2 * w, rect.height + 2 * h};
}

Rect ContractTo(const Rect& rect, float w, float h) {
    // Sizes larger than the rectangle also work: a width of 10 taken to 14 moves x by −2.
    return {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
}

void fill(const Rect& rect) {
    // `kEdgeOrder` refers to these corners by index, so the two must change together.
    rectV() = {Vector2(rect.x, rect.y), Vector2(rect.xMax(), rect.y), Vector2(rect.xMax(), rect.yMax()),
               Vector2(rect.x, rect.yMax())};
}

namespace {

/// The edges in the order in which `Interset` and `Overlaps` try them: left, bottom, right, top.
constexpr std::array<std::pair<int, int>, 4> kEdgeOrder{{{0, 3}, {1, 0}, {2, 1}, {3, 2}}};

}  // namespace

bool Interset(const Rect& rect, Vector2 a, Vector2 b, Vector2& inter) {
    fill(rect);
    const std::array<Vector2, 4>& corners = rectV();
    for (const auto& [from, to] : kEdgeOrder) {
        if (LineMath2F::SegmentsIntersect(corners[from], corners[to], a, b, inter)) return true;
    }
    // A miss leaves zero in `inter`, which could also be a real crossing; the return value tells
    // them apart.
    inter = Vector2::kZero;
    return false;
}

bool Overlaps(const Rect& rect, Vector2 a, Vector2 b, std::span<Vector2> inters) {
    if (inters.size() < 2) throw ArgumentError("The crossings need room for two points.");
    const bool inA = rect.Contains(a);
    const bool inB = rect.Contains(b);
    if (inA) inters[0] = a;
    if (inB) inters[1] = b;
    if (inA && inB) return true;
    fill(rect);
    const std::array<Vector2, 4>& corners = rectV();
    bool first = inA;
    bool second = inB;
    for (const auto& [from, to] : kEdgeOrder) {
        Vector2 crossing;
        if (!LineMath2F::SegmentsIntersect(corners[from], corners[to], a, b, crossing)) continue;
        // With `a` outside, the first crossing fills slot 0 and the next slot 1. With both ends
        // outside, the slots follow the edge order and not the direction from a to b: a segment
        // running right to left across the rectangle still gets its left crossing first. A false
        // result may leave a slot already written.
        if (first) {
            inters[1] = crossing;
            second = true;
        } else {
            inters[0] = crossing;
        }
        first = true;
        if (first && second) return true;
    }
    return false;
}

std::vector<Vector2> PolygenIntersect(std::span<const Vector2> c0, const Rect& rect) {
    RecycleListVO<Vector2> holder;
    std::vector<Vector2>& list = holder.list();
    Vector2 center;
    fill(rect);
    const std::array<Vector2, 4> corners = rectV();
    const std::array<std::pair<Vector2, Vector2>, 4> edges{
        {{corners[0], corners[1]}, {corners[1], corners[2]}, {corners[2], corners[3]}, {corners[3], corners[0]}}};
    const size_t n = c0.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = c0[i];
        const Vector2 b = c0[(i + 1) % n];
        if (rect.Contains(a)) AddVertex(list, a, center);
        if (rect.Contains(b)) AddVertex(list, b, center);
        // Three polygon points are enough to reach the four corners: i = 0, 1, 2 tests 0–1, 1–2
        // and 2–3. Further points repeat the tests, and `AddVertex` drops the duplicates.
        for (const size_t corner : {i % 4, (i + 1) % 4}) {
            if (Contains(c0, corners[corner])) AddVertex(list, corners[corner], center);
        }
        for (const auto& [from, to] : edges) {
            Vector2 crossing;
            if (LineMath2F::SegmentsIntersect(a, b, from, to, crossing)) AddVertex(list, crossing, center);
        }
    }
    // `center` holds a sum until here, and the division makes it the mean of the kept points. The
    // size test also keeps an empty list from dividing by zero.
    if (list.size() >= 2) clock_wise(list, center / static_cast<float>(list.size()));
    // `list` is a reference into the holder, so the return copies it and the result outlives the
    // holder.
    return list;
}

void AddVertex(std::vector<Vector2>& list, Vector2 p, Vector2& center) {
    for (const Vector2& kept : list) {
        // The distances are compared squared: points 5e-6 apart give 2.5e-11, below 1e-10, and
        // count as one.
        if ((kept - p).sqrMagnitude() < kSamePoint) return;
    }
    list.push_back(p);
    // The sum grows only together with the list, so dividing it by the list's size gives a true
    // mean.
    center += p;
}

}  // namespace RectMath2F

namespace BoundsMath {

bool Overalp(const Bounds& a, const Bounds& b) {
    const Vector3 aMin = a.min(), aMax = a.max(), bMin = b.min(), bMax = b.max();
    for (int axis = 0; axis < 3; ++axis) {
        // One separated axis settles it. The negated form also makes a NaN bound count as no
        // overlap.
        if (!(aMin[axis] < bMax[axis] && aMax[axis] > bMin[axis])) return false;
    }
    return true;
}

bool Contains(const Bounds& a, const Bounds& b) {
    const Vector3 aMin = a.min(), aMax = a.max(), bMin = b.min(), bMax = b.max();
    for (int axis = 0; axis < 3; ++axis) {
        if (!(bMax[axis] <= aMax[axis] && bMin[axis] >= aMin[axis])) return false;
    }
    return true;
}

}  // namespace BoundsMath
}  // namespace keln
