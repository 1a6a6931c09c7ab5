#pragma once

#include <algorithm>

#include "framework/foundation/value_field.h"
#include "framework/foundation/vocabulary.h"
#include "framework/ui/core/ui_roles.h"
#include "framework/ui/core/value_field_of.h"
#include "framework/ui/images/graphic_image.h"
#include "framework/ui/images/image_core.h"
#include "framework/ui/shapes/graphic_tools.h"
#include "framework/ui/shapes/shape_mesh.h"
#include "platform/canvas/rect_transform.h"

namespace keln {

/// A sprite image cut out through a shape: a rectangle or its frame, a regular polygon filled as a fan or drawn as a
/// ring and partly filled, a rectangle with rounded corners, or a frame around another rectangle transform with a
/// hole over it (`Surround`). Any shape can be skewed about the pivot. The sprite spans the drawing rectangle, so
/// the shape shows the part of the picture it covers. Script code sets the fill amount and the colour through the
/// value fields. Main thread only.
class ShapeImage_Dll : public GraphicImage<ImageCore>,
                       public IUIElement,
                       public ValueFieldOf<float>,
                       public ValueFieldOf<Color> {
public:
    using ValueFieldOf<float>::SetValue;
    using ValueFieldOf<Color>::SetValue;
    using ValueFieldOf<float>::GetValue;

    ImageShape shape() const { return _shape; }
    void setShape(ImageShape shape) { SetMeshSetting(_shape, shape); }
    /// The corner radii of `RoundRect`, across and up, in canvas units.
    Vector2 ellipse() const { return _ellipse; }
    void setEllipse(Vector2 ellipse);
    /// In radians: x slants the shape up along x, y slants it across along y.
    Vector2 skew() const { return _skew; }
    void setSkew(Vector2 skew);
    /// A filled rectangle or polygon, else its frame or ring.
    bool fillCenter() const { return _fillCenter; }
    void setFillCenter(bool fill) { SetMeshSetting(_fillCenter, fill); }
    bool preserveAspect() const { return _preserveAspect; }
    void setPreserveAspect(bool preserve) { SetMeshSetting(_preserveAspect, preserve); }
    /// The way the polygon's corners advance from `startAngle`.
    bool clockWise() const { return _clockWise; }
    void setClockWise(bool clockWise) { SetMeshSetting(_clockWise, clockWise); }
    /// The width of the frame or ring, in canvas units.
    float thickness() const { return _thickness; }
    void setThickness(float thickness);
    /// The share of the polygon drawn, 0 to 1. A change of 0.0001 or less is ignored.
    float fillAmount() const { return _fillAmount; }
    void setFillAmount(float amount);
    /// The polygon's corners, at least 3.
    int32_t numEdge() const { return _numEdge; }
    void setNumEdge(int32_t edges) { SetMeshSetting(_numEdge, std::max(edges, 3)); }
    /// Degrees, 0 to 360, counter-clockwise from the positive x axis, of the polygon's first corner.
    float startAngle() const { return _startAngle; }
    void setStartAngle(float degrees);
    /// The rectangle transform that `Surround` frames; its own rectangle is taken as coordinates of this image.
    Ref<RectTransform> surround() const { return _surround; }
    void setSurround(Ref<RectTransform> surround);
    /// Insets of the framed rectangle: x its left edge, y its bottom, z its top, w its right. Negative ones widen
    /// the hole.
    Vector4 surroundOffset() const { return _surroundOffset; }
    void setSurroundOffset(Vector4 offset);

    const std::string& name() const override { return ImageCore::name(); }
    Ref<Transform> transform() const override { return ImageCore::transform(); }

    Ref<Sprite> sprite() const override { return ImageCore::sprite(); }
    void setSprite(Ref<Sprite> sprite) override { ImageCore::setSprite(sprite); }
    Ref<Sprite> overrideSprite() const override { return ImageCore::overrideSprite(); }
    void setOverrideSprite(Ref<Sprite> sprite) override { ImageCore::setOverrideSprite(sprite); }

protected:
    ShapeImage_Dll() = default;

    /// Nothing without a sprite; otherwise the shape. A shape that is none of the four throws
    /// `ArgumentOutOfRangeError`.
    void FillMesh(VertexStream& stream) override;

    void SetFieldValue(float amount) override { setFillAmount(amount); }
    float GetFieldValue(std::type_identity<float>) const override { return _fillAmount; }
    void SetFieldValue(Color color) override { setColor(color); }
    Color GetFieldValue(std::type_identity<Color>) const override { return color(); }

private:
    friend struct UiShapeRegistration;

    struct shapedraw_rect {
        static void Fill(VertexStream& stream, const ShapeImage_Dll& image);
    };
    struct shapedraw_round {
        static void Fill(VertexStream& stream, const ShapeImage_Dll& image);
    };
    struct shapedraw_ellipse {
        static void Fill(VertexStream& stream, const ShapeImage_Dll& image);
    };
    struct shapedraw_surround {
        static void Fill(VertexStream& stream, const ShapeImage_Dll& image);
    };

    ShapeBrush BrushFor(VertexStream& stream) const;

    ImageShape _shape = ImageShape::Rect;
    Vector2 _ellipse;
    Vector2 _skew;
    bool _fillCenter = true;
    bool _preserveAspect = true;
    bool _clockWise = true;
    float _thickness = 10;
    float _fillAmount = 1;
    int32_t _numEdge = 20;
    float _startAngle = 0;
    Ref<RectTransform> _surround;
    Vector4 _surroundOffset;
};

}  // namespace keln
