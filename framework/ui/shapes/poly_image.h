#pragma once

#include <algorithm>
#include <array>

#include "framework/foundation/value_field.h"
#include "framework/foundation/vocabulary.h"
#include "framework/ui/core/ui_roles.h"
#include "framework/ui/core/value_field_of.h"
#include "framework/ui/images/graphic_image.h"
#include "framework/ui/shapes/graphic_tools.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/maskable_graphic.h"
#include "platform/graphics/sprite.h"

namespace keln {

/// The polygon image: its own sprite cut out through a rectangle or its frame, a regular polygon (fan or ring,
/// partly filled) or a rectangle with rounded corners, optionally skewed. Texture coordinates follow the skewed
/// points, so the shape moves over the picture. It draws no `Surround`: that shape throws on every rebuild and is
/// never hit. With `hole` it draws only outside the enclosing masks. Main thread only.
class PPolyImage_Dll : public GraphicImage<MaskableGraphic>,
                       public IUIElement,
                       public ILayoutElement,
                       public IRaycastFilter,
                       public ValueFieldOf<float>,
                       public ValueFieldOf<Color> {
public:
    using ValueFieldOf<float>::SetValue;
    using ValueFieldOf<Color>::SetValue;
    using ValueFieldOf<float>::GetValue;

    /// At least 3.
    int32_t numEdge() const { return _numEdge; }
    void setNumEdge(int32_t edges) { SetMeshSetting(_numEdge, std::max(edges, 3)); }
    /// Degrees, 0 to 360.
    float startAngle() const { return _startAngle; }
    void setStartAngle(float degrees);
    float thickness() const { return _thickness; }
    void setThickness(float thickness);
    ImageShape shape() const { return _shape; }
    void setShape(ImageShape shape) { SetMeshSetting(_shape, shape); }
    /// Fits `Rect` and `RoundRect` to the sprite's shape; `Round` always is.
    bool keepAspect() const { return _keepAspect; }
    void setKeepAspect(bool keep) { SetMeshSetting(_keepAspect, keep); }
    bool fillCenter() const { return _fillCenter; }
    void setFillCenter(bool fill) { SetMeshSetting(_fillCenter, fill); }
    bool clockWise() const { return _clockWise; }
    void setClockWise(bool clockWise) { SetMeshSetting(_clockWise, clockWise); }
    Vector2 ellipse() const { return _ellipse; }
    void setEllipse(Vector2 ellipse);
    Vector2 skew() const { return _skew; }
    void setSkew(Vector2 skew);
    /// 0 to 1. A change whose share of one corner is 0.0001 or less is ignored.
    float fillAmount() const { return _fillAmount; }
    void setFillAmount(float amount);
    bool hole() const { return _hole; }
    void setHole(bool hole);

    Ref<Sprite> sprite() const override { return _sprite; }
    void setSprite(Ref<Sprite> sprite) override;
    /// Only kept: it is never drawn.
    Ref<Sprite> overrideSprite() const override { return _overrideSprite; }
    void setOverrideSprite(Ref<Sprite> sprite) override { _overrideSprite = sprite; }

    /// The one set; else, for a sprite with a separate alpha texture, the image default for those; else the default.
    Ref<Material> material() const override;
    /// The sprite's texture, or plain white.
    Ref<Texture> mainTexture() const override;
    float pixelsPerUnit() const { return PixelsPerUnitOf(_sprite); }

    const std::string& name() const override { return MaskableGraphic::name(); }
    Ref<Transform> transform() const override { return MaskableGraphic::transform(); }

    /// The sprite's size in canvas units, 0 without one.
    float preferredWidth() const override { return _sprite ? _sprite->rect().width / pixelsPerUnit() : 0; }
    float preferredHeight() const override { return _sprite ? _sprite->rect().height / pixelsPerUnit() : 0; }

    /// Whether the point lies on the shape: its rectangle, or for `Round` its circle or the circle's rim. The frame's
    /// hollow, the corners, the skew and the fill amount are not heeded.
    bool AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const override;

protected:
    PPolyImage_Dll() = default;

    /// Nothing without a sprite. A shape other than `Rect`, `Round` and `RoundRect` throws `ArgumentOutOfRangeError`.
    void FillMesh(VertexStream& stream) override;
    void UpdateMaterial() override;
    Ref<Material> ApplyMasks(Ref<Material> material) override;

    void SetFieldValue(float amount) override { setFillAmount(amount); }
    float GetFieldValue(std::type_identity<float>) const override { return _fillAmount; }
    void SetFieldValue(Color color) override { setColor(color); }
    Color GetFieldValue(std::type_identity<Color>) const override { return color(); }

private:
    friend struct UiShapeRegistration;

    int32_t _numEdge = 20;
    float _startAngle = 0;
    float _thickness = 10;
    ImageShape _shape = ImageShape::Rect;
    bool _keepAspect = true;
    bool _fillCenter = true;
    bool _clockWise = true;
    Vector2 _ellipse;
    Ref<Sprite> _sprite;
    Ref<Sprite> _overrideSprite;
    float _fillAmount = 1;
    Vector2 _skew;
    bool _hole = false;
};

/// The rectangle meshes of the polygon image. Main thread only, like all fillers.
class ImageFiller_Rect {
public:
    ImageFiller_Rect() = delete;

    /// One quad over the drawing rectangle.
    static void Fill(const Graphic& graphic, Ref<Sprite> sprite, VertexStream& stream, bool keepAspect, Vector2 skew);
    /// Four strips `thickness` wide turning round the rectangle, each stopping one thickness short of the next
    /// corner.
    static void Fill(const Graphic& graphic, Ref<Sprite> sprite, VertexStream& stream, bool keepAspect, Vector2 skew,
                     float thickness);
    /// Strictly inside the drawing rectangle.
    static bool HitTest(const Graphic& graphic, Ref<Sprite> sprite, Vector2 local);
};

/// The polygon meshes of the polygon image: no minimum fill, and the ring shows its first segment even when empty.
class ImageFiller_Round {
public:
    ImageFiller_Round() = delete;

    static void Fill(const Graphic& graphic, Ref<Sprite> sprite, VertexStream& stream, float startRadians,
                     int32_t numEdge, float fillAmount, Vector2 skew, bool clockWise);
    static void Fill(const Graphic& graphic, Ref<Sprite> sprite, VertexStream& stream, float startRadians,
                     int32_t numEdge, float fillAmount, Vector2 skew, bool clockWise, float thickness);
    /// Within the inscribed circle and, unless `fillCenter`, beyond its inner rim.
    static bool HitTest(const Graphic& graphic, Ref<Sprite> sprite, Vector2 local, float thickness, bool fillCenter);

    /// The ring's quad scratch.
    static std::array<UiVertex, 4>& verts();
};

/// The rounded-rectangle mesh of the polygon image.
class ImageFiller_RoundRect {
public:
    ImageFiller_RoundRect() = delete;

    static void Fill(const Graphic& graphic, Ref<Sprite> sprite, VertexStream& stream, Vector2 ellipse, Vector2 skew,
                     bool keepAspect);
    /// Strictly inside the drawing rectangle.
    static bool HitTest(const Graphic& graphic, Ref<Sprite> sprite, Vector2 local);
};

}  // namespace keln
