#pragma once

#include "platform/canvas/layout.h"
#include "platform/canvas/maskable_graphic.h"
#include "platform/canvas/sprite_mesh.h"
#include "platform/graphics/sprite.h"

namespace platform {

/// A graphic that draws a sprite: stretched, sliced, tiled or partly filled. Without one it is a plain rectangle.
/// Main thread only.
class Image : public MaskableGraphic, public ILayoutElement {
public:
    Ref<Sprite> sprite() const { return sprite_; }
    void setSprite(Ref<Sprite> sprite) { SetSprite(sprite_, sprite); }
    /// Drawn in place of `sprite` while it is set, as by a pressed button. It is not stored. Reads as the one drawn.
    Ref<Sprite> overrideSprite() const { return activeSprite(); }
    void setOverrideSprite(Ref<Sprite> sprite) { SetSprite(overrideSprite_, sprite); }

    // See `SpriteStyle`.

    ImageType type() const { return style_.type; }
    void setType(ImageType type) { SetMeshSetting(style_.type, type); }
    bool preserveAspect() const { return style_.preserveAspect; }
    void setPreserveAspect(bool preserve) { SetMeshSetting(style_.preserveAspect, preserve); }
    bool fillCenter() const { return style_.fillCenter; }
    void setFillCenter(bool fill) { SetMeshSetting(style_.fillCenter, fill); }
    FillMethod fillMethod() const { return style_.fillMethod; }
    /// Another method starts from origin 0.
    void setFillMethod(FillMethod method);
    /// Kept within [0, 1]. Only the `Filled` type heeds it.
    float fillAmount() const { return style_.fillAmount; }
    void setFillAmount(float amount) { SetMeshSetting(style_.fillAmount, amount > 0 ? Clamp01(amount) : 0); }
    bool fillClockwise() const { return style_.fillClockwise; }
    void setFillClockwise(bool clockwise) { SetMeshSetting(style_.fillClockwise, clockwise); }
    int32_t fillOrigin() const { return style_.fillOrigin; }
    void setFillOrigin(int32_t origin) { SetMeshSetting(style_.fillOrigin, origin); }

    /// Sprite pixels to a unit of the canvas.
    float pixelsPerUnit() const;
    bool hasBorder() const;

    Ref<Material> material() const override;
    Ref<Texture> mainTexture() const override;
    void SetNativeSize() override;

    /// The sprite's size; for a sliced or tiled one, the least that holds its borders.
    float preferredWidth() const override { return preferredSize().x; }
    float preferredHeight() const override { return preferredSize().y; }

protected:
    Ref<Sprite> activeSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }

    void FillMesh(VertexStream& stream) override;
    void UpdateMaterial() override;

private:
    void SetSprite(Ref<Sprite>& field, Ref<Sprite> sprite);
    Vector2 preferredSize() const;

    Ref<Sprite> sprite_;
    Ref<Sprite> overrideSprite_;
    SpriteStyle style_;
};

}  // namespace platform
