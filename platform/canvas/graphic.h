#pragma once

#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/ui_behaviour.h"

namespace platform {

class Camera;
class Canvas;
class Sprite;

/// A component that changes the mesh of the graphic on its object, after the graphic has filled it.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexStream& stream) = 0;
};

/// A component that changes or replaces the material that the graphic on its object is drawn with.
class IMaterialModifier {
public:
    virtual ~IMaterialModifier() = default;
    virtual Ref<Material> ModifyMaterial(Ref<Material> material) = 0;
};

/// A component that can keep a pointer off the graphics of its object and of all below it.
class IRaycastFilter {
public:
    virtual ~IRaycastFilter() = default;
    virtual bool AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const = 0;
};

/// Something that a canvas draws: by default its rectangle in one colour. One to an object, which it gives a rectangle
/// transform and a canvas renderer. Main thread only.
///
/// A change only marks it dirty. It is rebuilt once, in the next canvas update; an exception there is logged, and
/// leaves it without a mesh. Marks on one that is not active and enabled do nothing: enabling marks everything.
/// Modifiers and filters count while they are enabled, in the order of the object's components.
class Graphic : public UiBehaviour {
public:
    Color color() const { return color_; }
    void setColor(Color color);

    /// The one that was set, or else the built-in one that all graphics share.
    virtual Ref<Material> material() const;
    virtual void setMaterial(Ref<Material> material);
    /// The one that was set, or null.
    Ref<Material> ownMaterial() const { return material_; }
    /// By default that of the material that was set, or else plain white.
    virtual Ref<Texture> mainTexture() const;

    /// Whether pointers can hit it.
    bool raycastTarget = true;

    Ref<RectTransform> rectTransform() const { return RectTransform::Require(host()); }
    Ref<CanvasRenderer> canvasRenderer() const;
    /// The nearest at or above its object, or null.
    Ref<Canvas> canvas() const;

    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    virtual void SetLayoutDirty();
    void SetAllDirty();

    /// Sizes the rectangle to show its picture pixel for pixel, when it has one.
    virtual void SetNativeSize() {}

    /// Moved to the nearest whole pixels on a canvas that asks for it, and otherwise unchanged. In its own space.
    Vector2 PixelAdjustPoint(Vector2 point) const;
    Rect GetPixelAdjustedRect() const;

    /// Whether a pointer there is on it: it is an enabled target, the point is in its rectangle, and no group, mask or
    /// filter objects. Filters and masks above a canvas that overrides sorting have no say.
    bool Raycast(Vector2 screenPoint, Ref<Camera> camera) const;

    /// Whether the masks above it cut it.
    virtual bool maskable() const { return false; }

protected:
    /// `stream` is empty.
    virtual void FillMesh(VertexStream& stream);
    /// Gives the canvas renderer its mesh: `FillMesh`, then the mesh modifiers.
    virtual void UpdateGeometry();
    /// Gives it its texture and material: `material`, then `ApplyMasks`, then the material modifiers.
    virtual void UpdateMaterial();
    virtual Ref<Material> ApplyMasks(Ref<Material> material) { return material; }

    void OnEnable() override;
    void OnDisable() override;
    void OnRectChanged() override;
    void OnParentChanged() override;
    void OnSurroundingsChanged() override;

    /// The sprite's pixels per unit over the canvas's reference; either is 100 when it is missing.
    float PixelsPerUnitOf(Ref<Sprite> sprite) const;
    /// For `SetNativeSize`: a size that no longer follows the parent's.
    void ResizeTo(Vector2 size);

    /// Stores a setting that the mesh depends on.
    template <class T>
    void SetMeshSetting(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetVerticesDirty();
    }

private:
    friend class Canvas;
    friend class GraphicQueue;

    void Mark(bool& dirty);
    void Rebuild();
    void MarkIfMovedOffPixels();
    /// True when there may be components besides the transform, the renderer and this.
    bool HasCompany() const { return host().components().size() > 3; }

    Color color_ = Color::kWhite;
    Ref<Material> material_;
    mutable Ref<CanvasRenderer> renderer_;
    /// Good only while it is active and enabled.
    Ref<Canvas> canvas_;
    /// The transform's, when the mesh was last snapped to pixels.
    uint32_t snappedRevision_ = 0;
    bool verticesAreDirty_ = false;
    bool materialIsDirty_ = false;
    bool isQueued_ = false;
};

}  // namespace platform
