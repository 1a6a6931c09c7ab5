#pragma once

#include <span>
#include <vector>

#include "framework/foundation/math/polygon_vertex.h"
#include "platform/math/rect.h"

namespace keln {

/// Cuts a simple polygon into triangles by clipping ears. The triangles run clockwise, y up, whichever way the
/// polygon runs. Owned by its caller; one thread at a time.
class MeshTrianglator {
public:
    explicit MeshTrianglator(std::span<const Vector2> points);
    /// Each point taken as (x, z).
    explicit MeshTrianglator(std::span<const Vector3> points);
    explicit MeshTrianglator(std::span<const Vertex> points);

    /// Three indices per triangle into the points. With fewer than three points, or none left that make an ear
    /// (collinear or self-crossing input), the list holds what was cut so far, not reversed.
    void Triangulate(std::vector<int32_t>& indices);
    std::vector<int32_t> Triangulate();
    std::vector<Triangle> Caculate();
    /// Signed: positive when the points run counter-clockwise.
    float Area() const;

    /// Whether corner v, between u and w of the first n entries of V, is an ear.
    bool Snip(int32_t u, int32_t v, int32_t w, int32_t n, std::span<const int32_t> V) const;
    /// Edges count as inside.
    static bool inside_triangle(Vector2 A, Vector2 B, Vector2 C, Vector2 P);

    const std::vector<Vector2>& points() const { return _points; }

    /// Of the points, as of the latest triangulation.
    Rect bounds;

private:
    std::vector<Vector2> _points;
};

}  // namespace keln
