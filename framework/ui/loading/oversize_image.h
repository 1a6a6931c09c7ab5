#pragma once

#include <string>
#include <vector>

#include "framework/assets/catalogue/asset_utils.h"
#include "framework/foundation/value_field.h"
#include "framework/foundation/vocabulary.h"
#include "framework/ui/core/ui_roles.h"
#include "framework/ui/core/value_field_of.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/maskable_graphic.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/sprite.h"
#include "platform/scene/data_object.h"

namespace keln {

/// A large picture stored as tiles: its full size in pixels and, for each tile, a sprite and where it lies in the
/// picture (from the top left). Script code derives the asset class; the asset service loads it. Main thread only.
class OversizeSprite_Dll : public DataObject {
public:
    class Info {
    public:
        Ref<Sprite> sprite;
        /// x from the left edge, y from the top edge down to the tile's top, then width and height, in pixels.
        Rect rect;
        /// Kept with the tile; drawing ignores it.
        bool extend = false;
    };

    AssetPtr asset;
    Vector2 textureSize;
    std::vector<std::shared_ptr<Info>> sprites;

    /// The first tile's sprite, or none. Every tile is drawn with its textures.
    Ref<Sprite> mainSprite() const;
    Ref<Texture> mainTexture() const;
    Ref<Texture> alphaTexture() const;

protected:
    OversizeSprite_Dll() = default;
};

/// Draws an `OversizeSprite_Dll` in its rectangle, one quad per tile in one mesh, with the material and textures of
/// the first tile. Bit i mod 32 of `renderMask` chooses tile i. Main thread only.
class OversizeImage_Dll : public MaskableGraphic,
                          public IUIElement,
                          public ILayoutElement,
                          public IRaycastFilter,
                          public ValueFieldOf<Color>,
                          public ValueFieldOf<int32_t>,
                          public ValueFieldOf<std::string> {
public:
    using ValueFieldOf<Color>::SetValue;
    using ValueFieldOf<int32_t>::SetValue;
    using ValueFieldOf<std::string>::SetValue;

    bool preserveAspect() const { return _preserveAspect; }
    void setPreserveAspect(bool value) { SetMeshSetting(_preserveAspect, value); }
    int32_t renderMask() const { return _renderMask; }
    void setRenderMask(int32_t mask) { SetMeshSetting(_renderMask, mask); }
    Ref<OversizeSprite_Dll> sprites() const { return _sprites; }
    void setSprites(Ref<OversizeSprite_Dll> sprites);
    /// The first tile's sprite, or none.
    Ref<Sprite> sprite() const { return _sprites ? _sprites->mainSprite() : nullptr; }

    Ref<Material> material() const override;
    void setMaterial(Ref<Material> material) override { MaskableGraphic::setMaterial(material); }
    Ref<Texture> mainTexture() const override;
    float pixelsPerUnit() const;

    const std::string& name() const override { return MaskableGraphic::name(); }
    Ref<Transform> transform() const override { return MaskableGraphic::transform(); }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int32_t layoutPriority() const override { return 0; }

    /// Every point that reaches it is on it: there is no alpha test.
    bool AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const override;

protected:
    OversizeImage_Dll() = default;
    void SetFieldValue(Color value) override { setColor(value); }
    Color GetFieldValue(std::type_identity<Color>) const override { return color(); }
    void SetFieldValue(int32_t mask) override { setRenderMask(mask); }
    int32_t GetFieldValue(std::type_identity<int32_t>) const override { return _renderMask; }
    /// Hands the key to the `LangOversizeImage_Dll` beside it; throws without one.
    void SetFieldValue(std::string key) override;
    std::string GetFieldValue(std::type_identity<std::string>) const override { return {}; }

    void FillMesh(VertexStream& stream) override;
    void UpdateMaterial() override;

private:
    friend struct UiLoadingRegistration;

    /// The rectangle fitted to the picture's aspect about the pivot, when that is asked for.
    Rect TargetRect(Vector2 size) const;

    bool _preserveAspect = true;
    Ref<OversizeSprite_Dll> _sprites;
    int32_t _renderMask = -1;
};

/// A stored mesh: positions, texture coordinates and triangles, made into an engine mesh on first use, which it owns
/// until it is destroyed. Main thread only.
class ImageMesh_Dll : public DataObject {
public:
    /// Stored with the mesh; not read here.
    Ref<Sprite> sprite;
    std::vector<int32_t> indices;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;

    /// Built once, named "__ImageMesh_{name}__". Throws when an index is outside the vertices or the counts
    /// disagree.
    Ref<Mesh> mesh();

protected:
    ImageMesh_Dll() = default;
    void Dismantle() override;

private:
    Ref<Mesh> _mesh;
};

}  // namespace keln
