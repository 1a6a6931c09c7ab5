/*
 * Turns the settings of a shape image into vertices. The setters store a value and mark the
 * vertices dirty when it has really changed; FillMesh later clears the stream, picks a drawer by
 * shape and lets it draw through a ShapeBrush made by BrushFor. The drawers keep no state of their
 * own and read the image's fields directly.
 */
#include "framework/ui/shapes/shape_image.h"

#include <cmath>

#include "framework/foundation/math/vector_math.h"
#include "platform/core/error.h"

namespace keln {

// The comparison is with the stored value: going from (10, 10) to (10.000001, 10) is a squared
// distance of about 1e-12, so nothing is stored and no rebuild is asked for.
void ShapeImage_Dll::setEllipse(Vector2 ellipse) {
    if (StoreIfMoved(_ellipse, ellipse)) SetVerticesDirty();
}

void ShapeImage_Dll::setSkew(Vector2 skew) {
    if (StoreIfMoved(_skew, skew)) SetVerticesDirty();
}

void ShapeImage_Dll::setThickness(float thickness) {
    if (thickness == _thickness) return;
    _thickness = thickness;
    SetVerticesDirty();
}

void ShapeImage_Dll::setFillAmount(float amount) {
    const float clamped = ClampFill(amount);
    // Small steps are measured from the last stored amount, so they add up: from 0.5, 0.50005 is
    // dropped but 0.50015 is stored.
    if (!(std::abs(clamped - _fillAmount) > 0.0001f)) return;
    _fillAmount = clamped;
    SetVerticesDirty();
}

void ShapeImage_Dll::setStartAngle(float degrees) {
    // The angle is clamped and not wrapped: 370 becomes 360 and -90 becomes 0.
    const float clamped = ClampDegrees(degrees);
    if (!(std::abs(clamped - _startAngle) >= 0.0001f)) return;
    _startAngle = clamped;
    SetVerticesDirty();
}

void ShapeImage_Dll::setSurround(Ref<RectTransform> surround) {
    // Clearing is skipped when the stored reference already tests as empty, and setting is skipped
    // when it is the same transform.
    if (surround ? surround == _surround : !_surround) return;
    _surround = surround;
    SetVerticesDirty();
}

void ShapeImage_Dll::setSurroundOffset(Vector4 offset) {
    if (StoreIfMoved(_surroundOffset, offset)) SetVerticesDirty();
}

ShapeBrush ShapeImage_Dll::BrushFor(VertexStream& stream) const {
    return {stream, GetDrawingDimensions(_preserveAspect), GetOuterUV(), _skew, color()};
}

void ShapeImage_Dll::FillMesh(VertexStream& stream) {
    // Cleared before the sprite test, so an image that loses its sprite ends up empty and does not
    // keep its old mesh.
    stream.Clear();
    if (!activeSprite()) return;
    switch (_shape) {
        case ImageShape::Round:
            return shapedraw_round::Fill(stream, *this);
        case ImageShape::RoundRect:
            return shapedraw_ellipse::Fill(stream, *this);
        case ImageShape::Surround:
            // With no transform to frame, the shape falls back to the plain rectangle, where
            // fillCenter and thickness apply again.
            if (_surround) return shapedraw_surround::Fill(stream, *this);
            return shapedraw_rect::Fill(stream, *this);
        case ImageShape::Rect:
            return shapedraw_rect::Fill(stream, *this);
    }
    // Refused with neither parameter nor message, as callers that report it expect.
    throw ArgumentOutOfRangeError({}, {});
}

void ShapeImage_Dll::shapedraw_rect::Fill(VertexStream& stream, const ShapeImage_Dll& image) {
    const ShapeBrush brush = image.BrushFor(stream);
    const auto [x0, y0, x1, y1] = std::array{brush.area.x, brush.area.y, brush.area.z, brush.area.w};
    const float t = image._thickness;
    if (image._fillCenter) return brush.Quad(brush.area, true);
    // Written as a negation so that a NaN thickness also draws nothing.
    if (!(t > 0.0001f)) return;
    if (t >= (x1 - x0) / 2 && t >= (y1 - y0) / 2) return brush.Quad(brush.area, true);
    // The columns run the full height and the strips fit between them.
    brush.Quad({x0, y0, x0 + t, y1}, true);
    // With a thickness of 10 in an area of 100 by 60, the columns are 10 by 60 and the strips 80
    // by 10, so the corners are not covered twice.
    brush.Quad({x0 + t, y0, x1 - t, y0 + t}, true);
    brush.Quad({x1 - t, y0, x1, y1}, true);
    brush.Quad({x0 + t, y1 - t, x1 - t, y1}, true);
}

void ShapeImage_Dll::shapedraw_round::Fill(VertexStream& stream, const ShapeImage_Dll& image) {
    const int32_t edges = image._numEdge;
    // Less than one segment draws nothing: with 20 edges, that is any amount below 0.05.
    if (image._fillAmount < 1.0f / static_cast<float>(edges)) return;
    const ShapeBrush brush = image.BrushFor(stream);
    const float start = image._startAngle * 0.017453292f;
    if (image._fillCenter) return brush.Fan(edges, start, image._fillAmount, image._clockWise);
    // The scratch array is the shared one that Quad also fills. Ring carries the previous edge in
    // it from step to step, so nothing else may write to it during the walk.
    brush.Ring(edges, start, image._fillAmount, image._clockWise, image._thickness, VectorMath::vertex());
}

void ShapeImage_Dll::shapedraw_ellipse::Fill(VertexStream& stream, const ShapeImage_Dll& image) {
    image.BrushFor(stream).RoundRect(image._ellipse);
}

void ShapeImage_Dll::shapedraw_surround::Fill(VertexStream& stream, const ShapeImage_Dll& image) {
    const ShapeBrush brush = image.BrushFor(stream);
    const auto [x0, y0, x1, y1] = std::array{brush.area.x, brush.area.y, brush.area.z, brush.area.w};
    const Rect framed = image._surround->rect();
    const Vector4& inset = image._surroundOffset;
    const float left = framed.x + inset.x;
    const float bottom = framed.y + inset.y;
    const float top = framed.yMax() - inset.z;
    const float right = framed.xMax() - inset.w;
    const auto band = [&](Vector4 at) {
        if (at.x * at.x + at.y * at.y + at.z * at.z + at.w * at.w < 0.001f) return;
        brush.Quad(at, true);
    };
    // For an area from -50 to 50 both ways and a hole from -20 to 20 across and -10 to 10 up, the
    // side bands are 30 by 100 and the bottom and top bands 40 by 40.
    band({x0, y0, left, y1});
    band({left, y0, right, bottom});
    band({right, y0, x1, y1});
    band({left, top, right, y1});
}

}  // namespace keln
