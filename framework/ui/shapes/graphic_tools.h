#pragma once

#include <array>

#include "framework/foundation/vocabulary.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/vertex_stream.h"
#include "platform/graphics/sprite.h"
#include "platform/math/matrix.h"
#include "platform/math/rect.h"

namespace keln {

/// The shapes a shape image draws its sprite through.
enum class ImageShape : int32_t { Rect = 0, Round = 1, RoundRect = 2, Surround = 3 };

/// The toolbox of the shape graphics: a pen that appends a path of vertices, the mapping from a position to a texture
/// coordinate, and the rectangle where a graphic's sprite lands. The pen remembers the last point it drew, which
/// `CurveTo` starts from; it belongs to the main thread, and one path must be drawn to its end before another starts.
class GraphicTools {
public:
    GraphicTools() = delete;

    /// Both set the pen's point and append one vertex there, the colour in 8 bits per channel.
    static void MoveTo(VertexStream& stream, Vector3 pos, Vector2 uv, Color color);
    static void LineTo(VertexStream& stream, Vector3 pos, Vector2 uv, Color color);
    /// The quadratic curve from the pen's point through `posControl` to `posNext`, in `segment` steps: `segment` + 1
    /// vertices, the first repeating the pen's point. A negative `segment` appends nothing; 0 appends that point alone.
    static void CurveTo(VertexStream& stream, Vector2 posControl, Vector3 posNext, Vector2 uvControl, Vector2 uvNext,
                        Color color, int32_t segment = 10);
    /// (1 − t)²·v0 + 2(1 − t)t·control + t²·v1.
    static Vector2 CaculateBezier(float t, Vector2 v0, Vector2 v1, Vector2 control);

    /// Where `position` falls in `posR`, as a point of `uvR`; worked in double precision.
    static Vector2 TransferUV(Vector3 position, const Rect& posR, const Rect& uvR);
    /// The same with `dimentions` and `uv` as minimum x and y, maximum x and y.
    static Vector2 TransferUV(Vector2 position, Vector4 dimentions, Vector4 uv);

    /// Where the sprite's pixels land in the graphic's rectangle (minimum x and y, maximum x and y): its padding cut
    /// off, and with `shouldPreserveAspect` the rectangle narrowed to the sprite's shape about the pivot.
    static Vector4 GetDrawingDimensions(const Graphic& graphic, Ref<Sprite> sprite, bool shouldPreserveAspect);
    /// The same for the part `mask` of the sprite, in its pixels from the lower left.
    static Vector4 GetMaskDimensions(const Graphic& graphic, Ref<Sprite> sprite, const Rect& mask,
                                     bool shouldPreserveAspect);

private:
    friend struct UiShapeRegistration;

    static void Pen(VertexStream& stream, Vector3 pos, Vector2 uv, Color32 color);

    static Vector3 s_prevPos;
    static Vector2 s_prevUV;
};

/// A vertical gradient from `a` at the bottom of `rect` to `b` at its top, for script code.
class ColorArea {
public:
    ColorArea() = default;

    Color a;
    Color b;
    Rect rect;
    std::array<Vector2, 4> contours{};

    /// `a` below the rectangle, `b` above it, and between them by height.
    Color Caculate(Vector2 pos) const;
    /// Of the point as `matrix` maps it.
    Color Caculate(Vector2 pos, const Matrix4x4& matrix) const;
};

}  // namespace keln
