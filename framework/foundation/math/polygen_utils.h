#pragma once

#include <span>
#include <vector>

#include "framework/foundation/math/polygon_vertex.h"
#include "platform/core/ref.h"

namespace platform {
class PixelTexture;
class Random;
}  // namespace platform

namespace keln {

/// Point tests, overlaps, random points, outlines and offsets of polygons. 3D points are read as (x, z). Stateless;
/// one thread at a time for the pooled scratch it borrows, which any thread may do.
namespace PolygenUtils {

int32_t max_value(int32_t a, int32_t b, int32_t c);
int32_t min_value(int32_t a, int32_t b, int32_t c);

/// Strictly inside the triangle of the vertices a, b and c of `contours`; false for an index outside the list.
bool InsideTriangle(std::span<const Vertex> contours, Vector2 p, int32_t a, int32_t b, int32_t c);

/// A triangle picked by area, or null when there are none. Draws from `rand`, or without it from the shared source.
const Triangle* random_triangle(std::span<const Vector3> contours, std::span<const Triangle> tris,
                                Random* rand = nullptr);
/// A point spread evenly over the triangles, as (x, z); zero when there are none.
Vector2 RandomPosition2(std::span<const Vector3> contours, std::span<const Triangle> tris, Random* seed = nullptr);
Vector3 RandomPosition3(std::span<const Vector3> contours, std::span<const Triangle> tris, Random* seed = nullptr);
/// A point spread evenly over one triangle. Throws `OutOfRangeError` for an index outside `contours`.
Vector2 random_vec2(std::span<const Vector3> contours, int32_t a, int32_t b, int32_t c, Random* rand = nullptr);
Vector3 random_vec3(std::span<const Vector3> contours, int32_t a, int32_t b, int32_t c, Random* rand = nullptr);

/// Even-odd test against a closed polygon. An edge holds the height of its lower end, not of its upper one.
bool Contains(Vector2 p, std::span<const Vector2> vertices);

/// Whether the two overlap; `interPoly` gets the convex outline of the overlap.
bool Overlap(std::span<const Vector2> poly1, std::span<const Vector2> poly2, std::vector<Vector2>& interPoly);
bool Overlap(std::span<const Vector2> poly1, std::span<const Vector2> poly2);

/// The convex hull, clockwise from the leftmost point and closed by it again. Takes points out of `corners`.
/// Throws `OutOfRangeError` for no points.
void CreateConvexOutside(std::vector<Vector2>& corners, std::vector<Vector2>& to);
std::vector<Vector2> CreateConvexOutside(std::vector<Vector2>& corners);
/// A walk from the leftmost point, each step to the nearest ring of points, through them all. Empties `corners`,
/// unless the points left lie on the current one. Throws `OutOfRangeError` for no points.
std::vector<Vector2> CreateConcaveOutside(std::vector<Vector2>& corners);
/// The concave walk through the pixels of `tex` whose alpha is above 0, as (column, row).
std::vector<Vector2> GetTextureContours(Ref<PixelTexture> tex);

/// Appends the contour moved out by `offset` at every corner; each keeps its height.
void Expend(std::span<const Vector3> pList, std::vector<Vector3>& to, float offset);
void Expend(std::span<const Vertex> pList, std::vector<Vector3>& to, float offset);

}  // namespace PolygenUtils
}  // namespace keln
