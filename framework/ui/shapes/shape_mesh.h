#pragma once

#include <algorithm>
#include <array>

#include "framework/foundation/vocabulary.h"
#include "platform/canvas/vertex_stream.h"
#include "platform/math/matrix.h"

namespace keln {

/// Stores `value` when its squared distance from `field` is at least 1e-10, and says whether it did.
template <class V>
bool StoreIfMoved(V& field, V value) {
    if ((value - field).sqrMagnitude() < 1e-10f) return false;
    field = value;
    return true;
}

/// A fill amount clamped to 0..1, NaN counting as empty.
inline float ClampFill(float amount) { return amount > 0 ? Clamp01(amount) : 0; }
/// An angle clamped to 0..360 degrees, NaN counting as 0.
inline float ClampDegrees(float degrees) { return degrees > 0 ? std::min(degrees, 360.0f) : 0; }

/// What one shape mesh is drawn with: where the sprite lands (minimum x and y, maximum x and y), the part of its
/// texture that lands there, the skew and the colour. Both shape graphics draw through it, on the main thread.
struct ShapeBrush {
    ShapeBrush(VertexStream& stream, Vector4 area, Vector4 uv, Vector2 skew, Color color);

    /// The point as the skew moves it; untouched without a skew.
    Vector3 Skewed(Vector3 point) const { return skewed ? skew.MultiplyPoint3x4(point) : point; }
    /// The texture coordinate of a point of the drawing rectangle.
    Vector2 UvOf(Vector3 point) const;
    UiVertex VertexAt(Vector3 position, Vector2 uv) const;

    /// One quad over the area (minimum x and y, maximum x and y), corners in the shared quad order. The texture
    /// follows the corners before the skew with `uvBeforeSkew`, so that the picture leans with the shape, else after.
    void Quad(Vector4 area, bool uvBeforeSkew) const;

    /// The regular polygon of `edges` corners inscribed in the drawing rectangle, from `startRadians` on, up to the
    /// first corner past `fillAmount` of the turn: a fan, or with a thickness a ring built in `scratch`, which shows
    /// one segment more.
    void Fan(int32_t edges, float startRadians, float fillAmount, bool clockWise) const;
    void Ring(int32_t edges, float startRadians, float fillAmount, bool clockWise, float thickness,
              std::array<UiVertex, 4>& scratch) const;

    /// The rectangle with corners rounded by the radii of `ellipse`, as a path of 49 points and a fan over it.
    void RoundRect(Vector2 ellipse) const;

    VertexStream& stream;
    Vector4 area;
    Vector4 uv;
    Matrix4x4 skew;
    bool skewed;
    Color color;
    Color32 color32;

private:
    struct Corner;
    template <class Append>
    void Walk(int32_t edges, float startRadians, float fillAmount, bool clockWise, Append append) const;
    Vector3 PathPoint(Vector2 point) const { return Skewed({point.x, point.y, 0}); }
};

}  // namespace keln
