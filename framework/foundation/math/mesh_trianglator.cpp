/*
 * Splits a polygon into triangles by cutting ears: a corner is cut off when it turns left and no
 * other remaining corner lies in its triangle. The constructors flatten the input to 2D points,
 * and triangulation works on a shrinking list of indices into them, so the points themselves stay
 * unchanged. That list is first put in anticlockwise order, which the ear test depends on. Results
 * are indices into the caller's points.
 */
#include "framework/foundation/math/mesh_trianglator.h"

#include <algorithm>
#include <limits>

#include "framework/foundation/containers/list_pool.h"
#include "framework/foundation/math/rect_math.h"
#include "platform/core/error.h"

namespace keln {
namespace {

/// A turn that rounds to zero or goes clockwise does not make an ear.
constexpr float kLeastTurn = std::numeric_limits<float>::denorm_min();
/// No polygon that content holds comes near this many ears.
constexpr int32_t kMostEars = 10000;

// Twice the signed area of the triangle, positive for a left turn: (0,0), (1,0), (1,1) gives 1.
float Turn(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

}  // namespace

MeshTrianglator::MeshTrianglator(std::span<const Vector2> points) : _points(points.begin(), points.end()) {}

MeshTrianglator::MeshTrianglator(std::span<const Vector3> points) {
    _points.reserve(points.size());
    // Height is dropped: the polygon is taken in the ground plane.
    for (const Vector3& point : points) _points.emplace_back(point.x, point.z);
}

MeshTrianglator::MeshTrianglator(std::span<const Vertex> points) {
    _points.reserve(points.size());
    for (const Vertex& point : points) _points.push_back(point.ToVec2());
}

void MeshTrianglator::Triangulate(std::vector<int32_t>& indices) {
    bounds = RectMath2F::CaculateBoundary(std::span<const Vector2>(_points));
    indices.clear();
    const auto n = static_cast<int32_t>(_points.size());
    if (n < 3) return;

    RecycleListVO<int32_t> order;
    std::vector<int32_t>& V = order.list();
    V.resize(static_cast<size_t>(n));
    const bool anticlockwise = Area() > 0;
    // A clockwise polygon is walked backwards, four points as 3, 2, 1, 0, so that its outward
    // corners turn left.
    for (int32_t at = 0; at < n; ++at) V[static_cast<size_t>(at)] = anticlockwise ? at : n - 1 - at;

    int32_t nv = n;
    int32_t count = 2 * nv;
    int32_t ears = 0;
    for (int32_t v = nv - 1; nv > 2;) {
        // Every corner has been tried twice since the last ear: nothing here is a simple polygon.
        if (count-- <= 0) return;
        // `u` takes over the last `v`, so each try moves on by one corner. After a cut `v` may
        // equal `nv` and wraps to 0.
        int32_t u = v < nv ? v : 0;
        v = u + 1 < nv ? u + 1 : 0;
        const int32_t w = v + 1 < nv ? v + 1 : 0;
        if (Snip(u, v, w, nv, V)) {
            // The indices must be read before the erase below shifts the list. An anticlockwise
            // square first gives 3, 0, 1, then 1, 2, 3.
            indices.insert(indices.end(),
                           {V[static_cast<size_t>(u)], V[static_cast<size_t>(v)], V[static_cast<size_t>(w)]});
            V.erase(V.begin() + v);
            --nv;
            ++ears;
            count = 2 * nv;
        }
        if (ears > kMostEars) break;
    }
    // Reversing the whole list also flips each triangle to clockwise: the square's list becomes 3,
    // 2, 1, 1, 0, 3.
    std::reverse(indices.begin(), indices.end());
}

std::vector<int32_t> MeshTrianglator::Triangulate() {
    std::vector<int32_t> indices;
    Triangulate(indices);
    return indices;
}

std::vector<Triangle> MeshTrianglator::Caculate() {
    const std::vector<int32_t> indices = Triangulate();
    std::vector<Triangle> triangles;
    triangles.reserve(indices.size() / 3);
    for (size_t at = 0; at + 2 < indices.size(); at += 3) {
        triangles.push_back({indices[at], indices[at + 1], indices[at + 2]});
    }
    return triangles;
}

float MeshTrianglator::Area() const {
    float sum = 0;
    // `p` trails `q` and starts at the last point, which brings in the closing edge. Without
    // points `p` wraps round, but the loop never runs.
    for (size_t q = 0, p = _points.size() - 1; q < _points.size(); p = q++) {
        sum += _points[p].x * _points[q].y - _points[p].y * _points[q].x;
    }
    return sum * 0.5f;
}

bool MeshTrianglator::Snip(int32_t u, int32_t v, int32_t w, int32_t n, std::span<const int32_t> V) const {
    const auto outside = [&](int32_t at) { return at < 0 || at >= n; };
    if (n > static_cast<int64_t>(V.size()) || outside(u) || outside(v) || outside(w)) {
        throw OutOfRangeError("The ear's corners must lie among the first n entries of the order.");
    }
    const auto point = [&](int32_t at) {
        const int32_t index = V[static_cast<size_t>(at)];
        if (index < 0 || static_cast<size_t>(index) >= _points.size()) {
            throw OutOfRangeError("The order names a point that the polygon does not have.");
        }
        return _points[static_cast<size_t>(index)];
    };
    const Vector2 A = point(u);
    const Vector2 B = point(v);
    const Vector2 C = point(w);
    if (Turn(A, B, C) < kLeastTurn) return false;
    for (int32_t p = 0; p < n; ++p) {
        // Skips the ear's own corners by position, not by value. Another corner at the same place
        // as one of them counts as inside and blocks the ear.
        if (p == u || p == v || p == w) continue;
        if (inside_triangle(A, B, C, point(p))) return false;
    }
    return true;
}

bool MeshTrianglator::inside_triangle(Vector2 A, Vector2 B, Vector2 C, Vector2 P) {
    const auto cross = [](Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; };
    // True when P is on or to the left of all three edges. This holds only for an anticlockwise
    // triangle, which `Snip` makes sure of by testing the turn first.
    return cross(C - B, P - B) >= 0 && cross(B - A, P - A) >= 0 && cross(A - C, P - C) >= 0;
}

}  // namespace keln
