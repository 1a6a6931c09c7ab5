#pragma once

#include <array>
#include <span>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/canvas/vertex_stream.h"
#include "platform/math/bounds.h"
#include "platform/math/rect.h"

namespace keln {

/// Bounding rectangles, rectangle arithmetic, and convex polygons against rectangles.
///
/// A rectangle holds a point on its lower edges and not on its upper ones. Polygons run counter-clockwise, y up.
/// `fill`, `Interset`, `Overlaps`, `PolygenIntersect` and `clock_wise` share scratch and belong to the main thread;
/// the rest is stateless.
namespace RectMath2F {

/// The sorting order of `clock_wise`, which keeps the centre it turns about.
struct ClockWise {
    Vector2 center;

    /// By angle about the centre: a strict order, as sorting needs, that gives the counter-clockwise cycle.
    bool operator()(Vector2 a, Vector2 b) const;
};

/// The corners that `fill` writes: (x, y), (xMax, y), (xMax, yMax), (x, yMax).
std::array<Vector2, 4>& rectV();
ClockWise& s_clock_wise();

/// Of their x and y. None gives x = y = +∞ and width = height = −∞.
Rect CaculateBoundary(std::span<const Vector3> points);
/// None gives the zero rectangle.
Rect CaculateBoundary(std::span<const Vector2> points);
/// Of the vertex positions; none as for 3-vectors.
Rect CaculateBoundary(std::span<const UiVertex> verts);
/// Of the first texture coordinates; none as for 3-vectors.
Rect CaculateUVArea(std::span<const UiVertex> verts);
Rect Union(const Rect& a, const Rect& b);
/// The largest rectangle of the shape of `image` centred in `area`.
Rect GetDrawRect(const Rect& image, const Rect& area);
/// Inside or on the edge of a counter-clockwise convex polygon. No points contain every point.
bool Contains(std::span<const Vector2> controus, Vector2 p);
/// Sorts the points into their counter-clockwise cycle about `center`; which comes first is not fixed.
void clock_wise(std::vector<Vector2>& list, Vector2 center);
/// Grown by w on the left and right and by h at the bottom and top.
Rect Extend(const Rect& rect, float w, float h);
/// A w × h rectangle on the same centre.
Rect ContractTo(const Rect& rect, float w, float h);
void fill(const Rect& rect);
/// The first crossing of a–b with an edge, in the order left, bottom, right, top.
bool Interset(const Rect& rect, Vector2 a, Vector2 b, Vector2& inter);
/// The part of a–b inside: `inters[0]` is a when inside, else the first crossing; `inters[1]` is b when inside, else
/// the next crossing. True once both are known. Throws `ArgumentError` when `inters` holds fewer than two.
bool Overlaps(const Rect& rect, Vector2 a, Vector2 b, std::span<Vector2> inters);
/// The counter-clockwise convex polygon `c0` clipped by `rect`, counter-clockwise. Points within 1e-5 of one another
/// count once.
std::vector<Vector2> PolygenIntersect(std::span<const Vector2> c0, const Rect& rect);
/// Appends `p` and adds it to `center`, unless the list has a point within 1e-5 of it.
void AddVertex(std::vector<Vector2>& list, Vector2 p, Vector2& center);

}  // namespace RectMath2F

/// Axis-aligned boxes. Stateless; any thread.
namespace BoundsMath {

/// Boxes that only touch do not overlap.
bool Overalp(const Bounds& a, const Bounds& b);
/// Whether `b` lies inside `a`; a shared face counts as inside.
bool Contains(const Bounds& a, const Bounds& b);

}  // namespace BoundsMath
}  // namespace keln
