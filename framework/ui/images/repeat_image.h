#pragma once

#include "framework/foundation/vocabulary.h"
#include "framework/ui/core/ui_roles.h"
#include "framework/ui/images/graphic_image.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/maskable_graphic.h"
#include "platform/graphics/sprite.h"

namespace keln {

/// One sprite repeated along a row or a column, with a gap between the repeats, and the sprite's borders drawn as a
/// frame around it. Without a sprite it is a plain rectangle. Main thread only.
class PRepeatImage_Dll : public GraphicImage<MaskableGraphic>, public ILayoutElement {
public:
    enum class Direction : int32_t { Horiazontal = 0, Vertical = 1 };

    Direction direction() const { return _direction; }
    void setDirection(Direction direction) { SetMeshSetting(_direction, direction); }
    bool fillCenter() const { return _fillCenter; }
    void setFillCenter(bool fill) { SetMeshSetting(_fillCenter, fill); }
    /// In canvas units. A change of 0.00001 or less is ignored.
    float interval() const { return _interval; }
    void setInterval(float interval);

    Ref<Sprite> sprite() const override { return _sprite; }
    void setSprite(Ref<Sprite> sprite) override;
    /// Only kept: it is never drawn.
    Ref<Sprite> overrideSprite() const override { return overrideSprite_; }
    void setOverrideSprite(Ref<Sprite> sprite) override { overrideSprite_ = sprite; }

    Ref<Texture> mainTexture() const override;
    Ref<Material> material() const override;
    bool hasBorder() const { return _sprite && _sprite->border().sqrMagnitude() > 0; }
    float pixelsPerUnit() const { return PixelsPerUnitOf(_sprite); }
    void SetNativeSize() override;

    /// Vertical: the sprite's width; horizontal: its left and right borders.
    float preferredWidth() const override;
    /// Vertical: its bottom and top borders; horizontal: its height.
    float preferredHeight() const override;

protected:
    PRepeatImage_Dll() = default;
    void FillMesh(VertexStream& stream) override;
    void UpdateMaterial() override;

private:
    friend struct UiImageRegistration;

    struct Layout;
    void FillRepeated(VertexStream& stream);
    void FillCentre(VertexStream& stream, const Layout& at);
    void FillFrame(VertexStream& stream, const Layout& at);

    Direction _direction = Direction::Horiazontal;
    Ref<Sprite> _sprite;
    Ref<Sprite> overrideSprite_;
    bool _fillCenter = true;
    float _interval = 0;
};

}  // namespace keln
