#pragma once

#include <span>

#include "framework/foundation/vocabulary.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/maskable_graphic.h"
#include "platform/canvas/sprite_mesh.h"
#include "platform/graphics/sprite.h"

namespace keln {

/// The base of the framework's sprite graphics: a sprite, an override sprite drawn in its place while it lives, and a
/// hole that draws only outside the enclosing masks. It answers the sprite's measures, which its subclasses' meshes
/// are built from, and sizes a layout by them. Without a sprite every measure is zero and it draws its rectangle.
/// Graphics that keep their own sprite fields use its static helpers. Main thread only.
class ImageCore : public MaskableGraphic, public ILayoutElement, public IRaycastFilter {
public:
    /// The material for a sprite whose alpha lies in a texture of its own; fetched once.
    static Ref<Material> defaultETC1GraphicMaterial();

    /// The sprite's texture; without one, the graphic's material's main texture when there is one; else plain white.
    static Ref<Texture> SpriteTexture(const Graphic& graphic, Ref<Sprite> sprite);
    /// The material set on the graphic; else, for a sprite with a separate alpha texture, `defaultETC1GraphicMaterial`;
    /// else the graphic's default.
    static Ref<Material> SpriteMaterial(const Graphic& graphic, Ref<Sprite> sprite);

    /// Four vertices from the stream's current count: (min x, min y), (min x, max y), (max x, max y), (max x, min y),
    /// with the matching corners of the texture rectangle, and the triangles (0, 1, 2) and (2, 3, 0) from the first.
    static void AddQuad(VertexStream& stream, Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin,
                        Vector2 uvMax);
    /// The four given corners with their texture coordinates, and the same two triangles.
    static void AddQuad(VertexStream& stream, std::span<const Vector3, 4> positions, Color32 color,
                        std::span<const Vector2, 4> uvs);

    // A change of sprite marks layout, mesh and material dirty.

    virtual Ref<Sprite> sprite() const { return m_Sprite; }
    virtual void setSprite(Ref<Sprite> sprite) { SetSprite(m_Sprite, sprite); }
    /// Reads as the sprite that is drawn, which is `sprite` while no override sprite lives.
    virtual Ref<Sprite> overrideSprite() const { return activeSprite(); }
    virtual void setOverrideSprite(Ref<Sprite> sprite) { SetSprite(m_OverrideSprite, sprite); }

    bool hole() const { return m_Hole; }
    void setHole(bool hole);

    /// The one set; else `defaultETC1GraphicMaterial` for a sprite with a separate alpha texture; else the default.
    Ref<Material> material() const override { return SpriteMaterial(*this, activeSprite()); }
    void setMaterial(Ref<Material> material) override { MaskableGraphic::setMaterial(material); }
    Ref<Texture> mainTexture() const override { return SpriteTexture(*this, activeSprite()); }

    /// Sprite pixels to a unit of the canvas.
    float pixelsPerUnit() const { return PixelsPerUnitOf(activeSprite()); }
    bool hasBorder() const { return GetSpriteBorder().sqrMagnitude() > 0; }

    // Of the drawn sprite, in its pixels: sides are left, bottom, right, top; texture rectangles are minimum x and y,
    // maximum x and y.

    virtual Vector4 GetSpritePadding() const;
    virtual Vector4 GetSpriteBorder() const;
    /// Of its whole picture, padding included.
    virtual Vector2 GetSpriteSize() const;
    virtual Vector4 GetOuterUV() const;
    /// Inside the border.
    virtual Vector4 GetInnterUV() const;
    virtual Vector2 GetSpriteMinSize() const;
    virtual Ref<Texture> GetAlphaSplitTexuture() const;

    /// The sprite's size in canvas units; the other measures have no opinion.
    float preferredWidth() const override { return activeSprite() ? GetSpriteSize().x / pixelsPerUnit() : 0; }
    float preferredHeight() const override { return activeSprite() ? GetSpriteSize().y / pixelsPerUnit() : 0; }

    /// Sizes the rectangle to the sprite's pixels, and no longer to its parent's size.
    void SetNativeSize() override;

    /// Any point whose place in the rectangle's plane is known hits a graphic with a sprite; none hits one without.
    bool AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const override;

protected:
    ImageCore() = default;

    /// The override sprite while it lives, else the sprite.
    virtual Ref<Sprite> activeSprite() const { return m_OverrideSprite ? m_OverrideSprite : m_Sprite; }

    /// The base's, then the renderer's alpha texture: none without a sprite, the sprite's when it has one.
    void UpdateMaterial() override;
    Ref<Material> ApplyMasks(Ref<Material> material) override;
    /// The variant of `base` that draws only where the enclosing masks have not marked the stencil.
    Ref<Material> make_hole(Ref<Material> base) { return ApplyStencilTest(base, Comparison::NotEqual); }

    /// The sprite, its measures and the rectangle as the shared mesh builder takes them.
    SpritePlacement Placement() const;
    /// Where the sprite's pixels land: minimum x and y, maximum x and y.
    Vector4 GetDrawingDimensions(bool preserveAspect) const;
    /// Borders fitted to a rectangle: scaled with its pixel adjustment, and shrunk together where they would overlap.
    static Vector4 GetAdjustedBorders(Vector4 border, const Rect& adjustedRect, const Rect& transformRect) {
        return SpriteMesh::AdjustedBorders(border, adjustedRect, transformRect);
    }

private:
    friend struct UiImageRegistration;

    void SetSprite(Ref<Sprite>& field, Ref<Sprite> sprite);

    Ref<Sprite> m_Sprite;
    Ref<Sprite> m_OverrideSprite;
    bool m_Hole = false;
};

/// Sprites compare as engine objects: a destroyed one is none.
inline bool SameSprite(const Ref<Sprite>& a, const Ref<Sprite>& b) { return a ? a == b : !b; }

/// Throws `OutOfRangeError` unless `quads` quads fit into a graphic's stream. A mesh whose counts come from settings
/// checks them first, so that a huge count is refused before it is looped over.
void RequireRoomForQuads(int64_t quads);

}  // namespace keln
