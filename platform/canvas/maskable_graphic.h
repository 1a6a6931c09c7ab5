#pragma once

#include "platform/canvas/graphic.h"
#include "platform/canvas/stencil_material.h"

namespace platform {

/// A graphic that the stencil masks and rectangle masks above it cut. Main thread only.
class MaskableGraphic : public Graphic {
public:
    bool maskable() const final { return maskable_; }
    void setMaskable(bool maskable);

protected:
    /// Inside the masks: `ApplyStencilTest` for equality.
    Ref<Material> ApplyMasks(Ref<Material> material) override;

    /// The shared variant of `material` that draws where the stencil compares so with that of the enclosing masks. It
    /// is held until the next call. `material` itself when there are none, or when this graphic is a mask's shape.
    Ref<Material> ApplyStencilTest(Ref<Material> material, Comparison comparison);

    /// How many stencil masks enclose it; 0 when it is not maskable.
    int32_t stencilDepth() const;

    void OnDisable() override;
    void OnSurroundingsChanged() override;

private:
    bool maskable_ = true;
    StencilMaterial maskMaterial_;
};

}  // namespace platform
