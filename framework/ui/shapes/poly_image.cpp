/*
 * Draws a sprite through a rectangle, a polygon or a rounded rectangle, and tests pointer hits
 * against the same choice of shape. Setters mark the vertices dirty for changes of geometry and
 * the material dirty for changes of texture or masking. On a rebuild, `FillMesh` picks a filler by
 * shape; the filler clears the stream, has `BrushOf` gather the drawing area, texture rectangle,
 * skew and colour into a `ShapeBrush`, and lets that write the vertices. `AcceptsRaycast` maps the
 * screen point into local space and hands it to the matching `HitTest`.
 */
#include "framework/ui/shapes/poly_image.h"

#include <cmath>

#include "framework/ui/images/image_core.h"
#include "framework/ui/shapes/shape_mesh.h"
#include "platform/canvas/screen_space.h"
#include "platform/core/error.h"

namespace keln {
namespace {

// Needs a sprite, since its outer texture rectangle is read here; callers that may have none must
// return first.
ShapeBrush BrushOf(const Graphic& graphic, const Ref<Sprite>& sprite, VertexStream& stream, bool keepAspect,
                   Vector2 skew) {
    return {stream, GraphicTools::GetDrawingDimensions(graphic, sprite, keepAspect), sprite->outerUv(), skew,
            graphic.color()};
}

// The comparisons are strict, so a point on the edge misses and an area without width or height is
// never hit. For an area from (0, 0) to (100, 50), (99, 20) hits and (100, 20) does not.
bool InsideDrawing(const Graphic& graphic, const Ref<Sprite>& sprite, Vector2 p) {
    const Vector4 d = GraphicTools::GetDrawingDimensions(graphic, sprite, true);
    return d.x < p.x && p.x < d.z && d.y < p.y && p.y < d.w;
}

}  // namespace

void PPolyImage_Dll::setStartAngle(float degrees) {
    // Clamped before comparing, so that a value out of range which ends up at the stored angle
    // causes no rebuild.
    const float clamped = ClampDegrees(degrees);
    if (clamped == _startAngle) return;
    _startAngle = clamped;
    SetVerticesDirty();
}

void PPolyImage_Dll::setThickness(float thickness) {
    if (thickness == _thickness) return;
    _thickness = thickness;
    SetVerticesDirty();
}

void PPolyImage_Dll::setEllipse(Vector2 ellipse) {
    if (StoreIfMoved(_ellipse, ellipse)) SetVerticesDirty();
}

void PPolyImage_Dll::setSkew(Vector2 skew) {
    if (StoreIfMoved(_skew, skew)) SetVerticesDirty();
}

void PPolyImage_Dll::setFillAmount(float amount) {
    // A change counts by its share of one corner, measured from the amount stored: measured from the last polygon
    // mesh, a first amount or a second one within a frame would be lost.
    const float clamped = ClampFill(amount);
    // With 20 edges a change must exceed 0.002: going from 0.5 to 0.501 is ignored, to 0.503 is
    // stored. Ignored steps are not lost, as the next one is still measured from the stored
    // amount. The edge count divides here, so it must not be 0; `setNumEdge` keeps it at 3 or
    // more.
    const auto edges = static_cast<float>(_numEdge);
    // Written as a negated "greater than" so that a difference that is not a number returns as
    // well, instead of being stored.
    if (!(std::abs(clamped / edges - _fillAmount / edges) > 0.0001f)) return;
    _fillAmount = clamped;
    SetVerticesDirty();
}

void PPolyImage_Dll::setHole(bool hole) {
    // The hole changes only the stencil test in `ApplyMasks`, so the vertices can stay.
    if (std::exchange(_hole, hole) != hole) SetMaterialDirty();
}

void PPolyImage_Dll::setSprite(Ref<Sprite> sprite) {
    if (SameSprite(_sprite, sprite)) return;
    // Both parts depend on the sprite: the material side takes its textures, and the mesh takes
    // its size, padding and outer texture rectangle.
    _sprite = sprite;
    SetMaterialDirty();
    SetVerticesDirty();
}

Ref<Material> PPolyImage_Dll::material() const { return ImageCore::SpriteMaterial(*this, _sprite); }

Ref<Texture> PPolyImage_Dll::mainTexture() const {
    return _sprite ? Ref<Texture>(_sprite->texture()) : Ref<Texture>(PixelTexture::White());
}

void PPolyImage_Dll::UpdateMaterial() {
    MaskableGraphic::UpdateMaterial();
    if (!_sprite) {
        // Without a sprite the main texture is plain white, which must not be drawn through the
        // alpha of an earlier sprite.
        canvasRenderer()->alphaTexture = nullptr;
    } else if (_sprite->alphaTexture()) {
        canvasRenderer()->alphaTexture = _sprite->alphaTexture();
    }
}

Ref<Material> PPolyImage_Dll::ApplyMasks(Ref<Material> material) {
    // The hole replaces the usual masking rather than adding to it: the base method is not called,
    // and pixels pass where the stencil differs from the reference value.
    return _hole ? ApplyStencilTest(material, Comparison::NotEqual) : MaskableGraphic::ApplyMasks(material);
}

void PPolyImage_Dll::FillMesh(VertexStream& stream) {
    // Cleared before any way out, so a missing sprite or a refused shape leaves an empty mesh
    // rather than the last one.
    stream.Clear();
    if (!_sprite) return;
    switch (_shape) {
        case ImageShape::RoundRect:
            return ImageFiller_RoundRect::Fill(*this, _sprite, stream, _ellipse, _skew, _keepAspect);
        case ImageShape::Round: {
            // Degrees to radians, as the fillers expect: 90 becomes about 1.5708.
            const float start = _startAngle * 0.017453292f;
            // The two overloads differ only in the trailing thickness: without it the polygon is a
            // solid fan, with it a ring. `Rect` below chooses between quad and frame in the same
            // way.
            if (_fillCenter)
                return ImageFiller_Round::Fill(*this, _sprite, stream, start, _numEdge, _fillAmount, _skew, _clockWise);
            return ImageFiller_Round::Fill(*this, _sprite, stream, start, _numEdge, _fillAmount, _skew, _clockWise,
                                           _thickness);
        }
        case ImageShape::Rect:
            if (_fillCenter) return ImageFiller_Rect::Fill(*this, _sprite, stream, _keepAspect, _skew);
            return ImageFiller_Rect::Fill(*this, _sprite, stream, _keepAspect, _skew, _thickness);
        default:
            break;
    }
    // Refused with neither parameter nor message, as callers that report it expect.
    throw ArgumentOutOfRangeError({}, {});
}

bool PPolyImage_Dll::AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const {
    // Nothing is drawn without a sprite, so nothing is hit; the hit tests below also read the
    // sprite without checking it.
    if (!_sprite) return false;
    const std::optional<Vector2> local = ScreenToLocal(*rectTransform(), screenPoint, camera);
    if (!local) return false;
    switch (_shape) {
        case ImageShape::Rect:
            return ImageFiller_Rect::HitTest(*this, _sprite, *local);
        case ImageShape::Round:
            return ImageFiller_Round::HitTest(*this, _sprite, *local, _thickness, _fillCenter);
        case ImageShape::RoundRect:
            return ImageFiller_RoundRect::HitTest(*this, _sprite, *local);
        default:
            // A shape that makes `FillMesh` throw is simply not hit, so a pointer passing over it
            // raises no error.
            return false;
    }
}

void ImageFiller_Rect::Fill(const Graphic& graphic, Ref<Sprite> sprite, VertexStream& stream, bool keepAspect,
                            Vector2 skew) {
    stream.Clear();
    const ShapeBrush brush = BrushOf(graphic, sprite, stream, keepAspect, skew);
    brush.Quad(brush.area, false);
}

void ImageFiller_Rect::Fill(const Graphic& graphic, Ref<Sprite> sprite, VertexStream& stream, bool keepAspect,
                            Vector2 skew, float thickness) {
    stream.Clear();
    const ShapeBrush brush = BrushOf(graphic, sprite, stream, keepAspect, skew);
    const float t = thickness;
    const float x = brush.area.x;
    const float y = brush.area.y;
    const float xMax = brush.area.z;
    const float yMax = brush.area.w;
    const float width = xMax - x;
    const float height = yMax - y;
    // A pinwheel: bottom, right, top, left, each an area (x, y, width, height).
    const auto strip = [&](float left, float bottom, float across, float up) {
        // The strips are given by corner and size, while the brush takes minimum and maximum: (90,
        // 0, 10, 50) becomes (90, 0, 100, 50).
        brush.Quad({left, bottom, left + across, bottom + up}, false);
    };
    // For an area of 100 by 60 and thickness 10, the bottom covers x 0 to 90, the right y 0 to 50,
    // the top x 10 to 100 and the left y 10 to 60. Each corner belongs to one strip, so a
    // translucent colour is not blended twice there. This holds while the thickness is at most
    // half the shorter side.
    strip(x, y, width - t, t);
    strip(xMax - t, y, t, height - t);
    strip(x + t, yMax - t, width - t, t);
    strip(x, y + t, t, height - t);
}

bool ImageFiller_Rect::HitTest(const Graphic& graphic, Ref<Sprite> sprite, Vector2 local) {
    return InsideDrawing(graphic, sprite, local);
}

std::array<UiVertex, 4>& ImageFiller_Round::verts() {
    // One array serves all rings, so its contents mean nothing beyond a single fill.
    static std::array<UiVertex, 4> s_verts;
    return s_verts;
}

void ImageFiller_Round::Fill(const Graphic& graphic, Ref<Sprite> sprite, VertexStream& stream, float startRadians,
                             int32_t numEdge, float fillAmount, Vector2 skew, bool clockWise) {
    stream.Clear();
    if (!sprite) return;
    // The minimum of 3 is applied again because this method can be called without going through
    // `setNumEdge`. Aspect is always kept here, whatever the image's own setting.
    BrushOf(graphic, sprite, stream, true, skew).Fan(std::max(numEdge, 3), startRadians, fillAmount, clockWise);
}

void ImageFiller_Round::Fill(const Graphic& graphic, Ref<Sprite> sprite, VertexStream& stream, float startRadians,
                             int32_t numEdge, float fillAmount, Vector2 skew, bool clockWise, float thickness) {
    stream.Clear();
    if (!sprite) return;
    BrushOf(graphic, sprite, stream, true, skew)
        .Ring(std::max(numEdge, 3), startRadians, fillAmount, clockWise, thickness, verts());
}

bool ImageFiller_Round::HitTest(const Graphic& graphic, Ref<Sprite> sprite, Vector2 local, float thickness,
                                bool fillCenter) {
    const Vector4 d = GraphicTools::GetDrawingDimensions(graphic, sprite, true);
    const Vector2 centre((d.x + d.z) / 2, (d.y + d.w) / 2);
    // In an area of 100 by 60 the radius is 30. With thickness 10, a distance of 25 hits, 15 hits
    // only with `fillCenter`, and 30 misses. A thickness above the radius makes the whole circle
    // hit, since the inner limit falls below 0.
    const float radius = std::min(d.z - d.x, d.w - d.y) / 2;
    const float distance = Distance(local, centre);
    return distance < radius && (fillCenter || distance > radius - thickness);
}

void ImageFiller_RoundRect::Fill(const Graphic& graphic, Ref<Sprite> sprite, VertexStream& stream, Vector2 ellipse,
                                 Vector2 skew, bool keepAspect) {
    stream.Clear();
    // Has to come before `BrushOf`, which reads the sprite; the stream is already empty by then.
    if (!sprite) return;
    BrushOf(graphic, sprite, stream, keepAspect, skew).RoundRect(ellipse);
}

bool ImageFiller_RoundRect::HitTest(const Graphic& graphic, Ref<Sprite> sprite, Vector2 local) {
    return InsideDrawing(graphic, sprite, local);
}

}  // namespace keln
