#pragma once

#include "platform/canvas/graphic.h"
#include "platform/canvas/stencil_material.h"

namespace platform {

/// What both kinds of mask share. They cut the maskable graphics below their object, down to a canvas that overrides
/// sorting, and keep pointers outside their rectangle off them. Main thread only.
class MaskBase : public UiBehaviour, public IRaycastFilter {
public:
    bool AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const override;

protected:
    void OnEnable() override;
    void OnDisable() override { AnnounceToDescendants(); }
};

/// Cuts to its rectangle, or when it is turned to the box around that. It needs no graphic and no other materials, and
/// what lies wholly outside is not drawn at all.
class RectMask final : public MaskBase {};

/// Cuts to the shape of the graphic on its object, by way of the stencil buffer. Without an enabled graphic it does
/// nothing.
class Mask final : public MaskBase, public IMaterialModifier {
public:
    /// The stencil has a bit for each mask. One that is nested deeper logs a warning and cuts nothing.
    static constexpr int32_t kMaxDepth = 8;

    /// How many masks cut the object's graphic, up to `kMaxDepth`. Its own does not count.
    static int32_t DepthAt(const SceneObject& object);

    /// Whether the shape itself is seen.
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void setShowMaskGraphic(bool show);

    bool AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const override;
    Ref<Material> ModifyMaterial(Ref<Material> material) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The enabled graphic, or null.
    Graphic* shape() const;
    void StopCutting();

    bool showMaskGraphic_ = true;
    StencilMaterial opening_;
    StencilMaterial closing_;
};

}  // namespace platform
