/*
 * Appends paths of coloured, textured vertices to a stream and works out where a sprite lands in a
 * graphic. A path starts with `MoveTo`; `LineTo` and `CurveTo` carry on from there, and `CurveTo`
 * reads its start from the static pen that the call before it left behind. The dimension methods
 * collect the graphic's rectangle and pivot with the sprite's size and padding, and leave the
 * arithmetic to `SpriteMesh`.
 */
#include "framework/ui/shapes/graphic_tools.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/canvas/sprite_mesh.h"
#include "platform/core/error.h"

namespace keln {

// One pen serves all streams, so a curve drawn without a `MoveTo` of its own starts where the last
// path ended, even if that went to another stream.
Vector3 GraphicTools::s_prevPos;
Vector2 GraphicTools::s_prevUV;

void GraphicTools::Pen(VertexStream& stream, Vector3 pos, Vector2 uv, Color32 color) {
    s_prevPos = pos;
    s_prevUV = uv;
    stream.AddVertex(pos, color, uv);
}

void GraphicTools::MoveTo(VertexStream& stream, Vector3 pos, Vector2 uv, Color color) {
    Pen(stream, pos, uv, Color32(color));
}

void GraphicTools::LineTo(VertexStream& stream, Vector3 pos, Vector2 uv, Color color) {
    Pen(stream, pos, uv, Color32(color));
}

void GraphicTools::CurveTo(VertexStream& stream, Vector2 posControl, Vector3 posNext, Vector2 uvControl, Vector2 uvNext,
                           Color color, int32_t segment) {
    if (segment < 0) return;
    // Refused before the loop, so that a huge count never runs on until the stream gives up.
    if (static_cast<int64_t>(stream.vertexCount()) + segment + 1 > VertexStream::kMaxVertices) {
        // Nothing has been appended and the pen has not moved when this throws. The sum is taken
        // in 64 bits, so even the largest `segment` cannot overflow it.
        throw OutOfRangeError(fmt::format("a curve of {} segments does not fit into a mesh of at most {} vertices",
                                          segment, VertexStream::kMaxVertices));
    }
    const Color32 color32(color);
    const Vector2 fromPos = s_prevPos.xy();
    const Vector2 fromUV = s_prevUV;
    // With no segments the one point is the start, and there is no step to divide out.
    const float step = segment > 0 ? 1.0f / static_cast<float>(segment) : 0.0f;
    float t = 0;
    // Both ends are included: 2 segments give t = 0, 0.5 and 1. The steps are summed, so the last
    // t can miss 1 by a rounding error.
    for (int32_t i = 0; i <= segment; ++i) {
        const Vector2 pos = CaculateBezier(t, fromPos, posNext.xy(), posControl);
        stream.AddVertex({pos.x, pos.y, 0}, color32, CaculateBezier(t, fromUV, uvNext, uvControl));
        t += step;
    }
    // The pen takes the exact end rather than the last vertex, so rounding is not carried into the
    // next piece. With 0 segments it still moves here, although only the start was drawn.
    s_prevPos = posNext;
    s_prevUV = uvNext;
}

Vector2 GraphicTools::CaculateBezier(float t, Vector2 v0, Vector2 v1, Vector2 control) {
    // Halfway from (0, 0) to (20, 0) with control (10, 20), the weights 0.25, 0.5 and 0.25 give
    // (10, 10).
    const float u = 1 - t;
    return v0 * (u * u) + control * (2 * u * t) + v1 * (t * t);
}

Vector2 GraphicTools::TransferUV(Vector3 position, const Rect& posR, const Rect& uvR) {
    // With `posR` from 0 to 100 and `uvR` from 0.5 to 1, x = 25 gives u = 0.625. Nothing is
    // clamped, so a point outside `posR` maps outside `uvR`.
    const double u = uvR.x + (static_cast<double>(position.x) - posR.x) / posR.width * uvR.width;
    const double v = uvR.y + (static_cast<double>(position.y) - posR.y) / posR.height * uvR.height;
    return {static_cast<float>(u), static_cast<float>(v)};
}

Vector2 GraphicTools::TransferUV(Vector2 position, Vector4 dimentions, Vector4 uv) {
    return {uv.x + (uv.z - uv.x) * (position.x - dimentions.x) / (dimentions.z - dimentions.x),
            uv.y + (uv.w - uv.y) * (position.y - dimentions.y) / (dimentions.w - dimentions.y)};
}

namespace {

SpritePlacement PlacementOf(const Graphic& graphic, const Ref<Sprite>& sprite) {
    SpritePlacement placement;
    placement.rect = graphic.GetPixelAdjustedRect();
    placement.pivot = graphic.rectTransform()->pivot();
    if (sprite) {
        placement.size = sprite->rect().size();
        placement.padding = sprite->padding();
    }
    return placement;
}

}  // namespace

Vector4 GraphicTools::GetDrawingDimensions(const Graphic& graphic, Ref<Sprite> sprite, bool shouldPreserveAspect) {
    return SpriteMesh::DrawingDimensions(PlacementOf(graphic, sprite), shouldPreserveAspect);
}

Vector4 GraphicTools::GetMaskDimensions(const Graphic& graphic, Ref<Sprite> sprite, const Rect& mask,
                                        bool shouldPreserveAspect) {
    SpritePlacement placement = PlacementOf(graphic, sprite);
    // For a sprite of 100 by 80 and a mask at (10, 5) of 40 by 120, the size becomes 40 by 80, and
    // the padding grows by 10 in x and 5 in y.
    placement.size = {std::min(placement.size.x, mask.width), std::min(placement.size.y, mask.height)};
    placement.padding.x += mask.x;
    placement.padding.y += mask.y;
    return SpriteMesh::DrawingDimensions(placement, shouldPreserveAspect);
}

// Only the height counts: in a rectangle from y = 10 to 30, a point at y = 15 is a quarter of the
// way from `a` to `b`.
Color ColorArea::Caculate(Vector2 pos) const { return Lerp(a, b, (pos.y - rect.y) / rect.height); }

Color ColorArea::Caculate(Vector2 pos, const Matrix4x4& matrix) const {
    return Caculate(matrix.MultiplyPoint({pos.x, pos.y, 0}).xy());
}

}  // namespace keln
