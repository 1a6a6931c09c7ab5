#include "framework/ui/shapes/shape_mesh.h"

#include <cmath>

#include "framework/foundation/math/matrix_utils.h"
#include "framework/foundation/math/vector_math.h"
#include "framework/ui/shapes/graphic_tools.h"

namespace keln {
namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr int32_t kCurveSegments = 10;

}  // namespace

ShapeBrush::ShapeBrush(VertexStream& stream, Vector4 area, Vector4 uv, Vector2 skew, Color color)
    : stream(stream), area(area), uv(uv), skew(), skewed(skew.sqrMagnitude() >= 1e-10f), color(color), color32(color) {
    if (skewed) this->skew = MatrixUtils::Skew(skew);
}

Vector2 ShapeBrush::UvOf(Vector3 point) const {
    return GraphicTools::TransferUV(point, Rect(area.x, area.y, area.z - area.x, area.w - area.y),
                                    Rect(uv.x, uv.y, uv.z - uv.x, uv.w - uv.y));
}

UiVertex ShapeBrush::VertexAt(Vector3 position, Vector2 texture) const {
    UiVertex vertex;
    vertex.position = position;
    vertex.color = color32;
    vertex.uv0 = {texture.x, texture.y, 0, 0};
    return vertex;
}

void ShapeBrush::Quad(Vector4 at, bool uvBeforeSkew) const {
    std::array<Vector3, 4>& corners = VectorMath::verts();
    std::array<UiVertex, 4>& quad = VectorMath::vertex();
    corners = {Vector3(at.x, at.y, 0), Vector3(at.x, at.w, 0), Vector3(at.z, at.w, 0), Vector3(at.z, at.y, 0)};
    for (int i = 0; i < 4; ++i) {
        const Vector3 position = Skewed(corners[i]);
        quad[i] = VertexAt(position, UvOf(uvBeforeSkew ? corners[i] : position));
    }
    stream.AddQuad(quad);
}

/// The centre and the rim of the polygon: the rim's offsets are added to the skewed centre and skewed again, so the
/// shape turns about the rectangle's pivot.
struct ShapeBrush::Corner {
    const ShapeBrush& brush;
    Vector3 centre;

    Vector3 At(float radius, float angle) const {
        return brush.Skewed(centre + Vector3(radius * std::cos(angle), radius * std::sin(angle), 0));
    }
};

template <class Append>
void ShapeBrush::Walk(int32_t edges, float startRadians, float fillAmount, bool clockWise, Append append) const {
    const float step = kTwoPi / static_cast<float>(edges);
    const float filled = fillAmount * kTwoPi;
    // Ends after the first corner past the fill, or at the corner that closes the turn. A count the stream has no
    // room for stops at the stream's limit with its error.
    for (int32_t i = 0;; ++i) {
        const float turned = step * static_cast<float>(i);
        append(i, clockWise ? startRadians - turned : startRadians + turned);
        if (turned > filled || i >= edges) break;
    }
}

void ShapeBrush::Fan(int32_t edges, float startRadians, float fillAmount, bool clockWise) const {
    const float width = area.z - area.x;
    const float height = area.w - area.y;
    const Corner corner{*this, Skewed({area.x + width / 2, area.y + height / 2, 0})};
    const float radius = std::min(width, height) / 2;
    const int32_t first = stream.vertexCount();
    stream.AddVertex(VertexAt(corner.centre, UvOf(corner.centre)));
    // The rim point of step i is vertex i + 1, so each triangle spans the two points before it; the first has no
    // area and the last point is never used.
    Walk(edges, startRadians, fillAmount, clockWise, [&](int32_t i, float angle) {
        const Vector3 rim = corner.At(radius, angle);
        stream.AddVertex(VertexAt(rim, UvOf(rim)));
        if (i >= 1) stream.AddTriangle(first, first + i - 1, first + i);
    });
    if (fillAmount >= 1) stream.AddTriangle(first, first + edges, first + 1);
}

void ShapeBrush::Ring(int32_t edges, float startRadians, float fillAmount, bool clockWise, float thickness,
                      std::array<UiVertex, 4>& scratch) const {
    const float width = area.z - area.x;
    const float height = area.w - area.y;
    const Corner corner{*this, Skewed({area.x + width / 2, area.y + height / 2, 0})};
    const float outer = std::min(width, height) / 2;
    const float inner = outer - thickness;
    Walk(edges, startRadians, fillAmount, clockWise, [&](int32_t i, float angle) {
        const Vector3 out = corner.At(outer, angle);
        const Vector3 in = corner.At(inner, angle);
        scratch[2] = VertexAt(out, UvOf(out));
        scratch[3] = VertexAt(in, UvOf(in));
        if (i >= 1) stream.AddQuad(scratch);
        scratch[0] = scratch[3];
        scratch[1] = scratch[2];
    });
}

void ShapeBrush::RoundRect(Vector2 ellipse) const {
    const auto [x0, y0, x1, y1] = std::array{area.x, area.y, area.z, area.w};
    const float ex = ellipse.x;
    const float ey = ellipse.y;
    const int32_t first = stream.vertexCount();
    const auto line = [&](bool move, Vector2 to) {
        const Vector3 at = PathPoint(to);
        if (move) {
            GraphicTools::MoveTo(stream, at, UvOf(at), color);
        } else {
            GraphicTools::LineTo(stream, at, UvOf(at), color);
        }
    };
    const auto curve = [&](Vector2 control, Vector2 to) {
        const Vector3 bend = PathPoint(control);
        const Vector3 at = PathPoint(to);
        GraphicTools::CurveTo(stream, bend.xy(), at, UvOf(bend), UvOf(at), color, kCurveSegments);
    };
    line(true, {x0 + ex, y0});
    line(false, {x1 - ex, y0});
    curve({x1, y0}, {x1, y0 + ey});
    line(false, {x1, y1 - ey});
    curve({x1, y1}, {x1 - ex, y1});
    line(false, {x0 + ex, y1});
    curve({x0, y1}, {x0, y1 - ey});
    line(false, {x0, y0 + ey});
    curve({x0, y0}, {x0 + ex, y0});
    // n + 1 triangles: the last three have no area, the very last repeating the first.
    const int32_t n = stream.vertexCount() - first;
    for (int32_t c = 0; c <= n; ++c) stream.AddTriangle(first, first + (c + 2) % n, first + (c + 1) % n);
}

}  // namespace keln
