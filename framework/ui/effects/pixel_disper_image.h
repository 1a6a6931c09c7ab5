#pragma once

#include <vector>

#include "framework/ui/core/ui_roles.h"
#include "framework/ui/images/graphic_image.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/maskable_graphic.h"
#include "platform/graphics/sprite.h"

namespace keln {

/// A sprite cut into a grid of cells of `pixels` sprite pixels, one quad each, for a dispersal shader to blow apart as
/// `ratio` rises. Each cell's place in the grid, from 0 to 1, is in the second texture coordinates, so the canvas
/// gets both extra coordinate sets. Colour reaches the shader only through its material. The grid is rebuilt only when
/// the sprite or `preserveAspect` changes, and holds at most `kMaxCells` cells. Abstract: scenes place a subclass.
/// Main thread only.
class PixelDisperImage_Dll : public GraphicImage<MaskableGraphic>,
                             public IUIElement,
                             public ILayoutElement,
                             public IRaycastFilter {
public:
    static constexpr int64_t kMaxCells = 16000;

    /// The dispersal shader, which the material is made from.
    Ref<Shader> shader;
    Ref<Texture> mask;
    Ref<Texture> gradient;
    /// Sprite pixels a cell, each truncated to a whole number.
    Vector2 pixels{2, 2};
    Vector2 distance{100, 0};
    Color beginColor = Color::kWhite;
    Color endColor = Color::kWhite;
    /// The dispersal's progress. It reaches the material at the next material update or animation step.
    float ratio = 0;

    Ref<Sprite> sprite() const override { return _sprite; }
    void setSprite(Ref<Sprite> sprite) override;
    /// Kept and read back, never drawn.
    Ref<Sprite> overrideSprite() const override { return _overrideSprite; }
    void setOverrideSprite(Ref<Sprite> sprite) override { _overrideSprite = sprite; }
    bool preserveAspect() const { return _preserveAspect; }
    void setPreserveAspect(bool preserve);

    /// Its own, once it has had a sprite and a shader; else the default.
    Ref<Material> material() const override;
    /// Ignored: it draws with its own material.
    void setMaterial(Ref<Material>) override {}
    Ref<Texture> mainTexture() const override;

    /// What the animation system calls once it has written new property values into the component: hands the values
    /// to the material.
    void OnAnimationApplied() { UpdateValues(); }

    const std::string& name() const override { return MaskableGraphic::name(); }
    Ref<Transform> transform() const override { return MaskableGraphic::transform(); }

    /// The sprite texture's pixels in canvas units; 0 without a sprite.
    float preferredWidth() const override;
    float preferredHeight() const override;

    /// Without a sprite every point; with one, every point whose place in the rectangle's plane is known.
    bool AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const override;

protected:
    PixelDisperImage_Dll() = default;

    void OnWake() override;
    void OnDestroy() override;
    void UpdateMaterial() override;
    void UpdateGeometry() override;

private:
    friend struct UiEffectRegistration;

    /// Sprite pixels to a canvas unit.
    float PixelsPerUnit() const;
    void UpdateValues();
    /// Builds the cells into the four lists; nothing when they would be too many.
    void BuildCells();
    /// The rectangle that the sprite's pixels cover: minimum x and y, maximum x and y.
    Vector4 TargetRect() const;

    Ref<Sprite> _sprite;
    Ref<Sprite> _overrideSprite;
    bool _preserveAspect = true;
    Ref<Material> _material;
    bool _dirty = false;
    std::vector<Vector3> _vertices;
    std::vector<Vector2> _uvs0;
    std::vector<Vector2> _uvs1;
    std::vector<int32_t> _indices;
};

}  // namespace keln
