/*
 * Makes a graphic draw only where the stencil masks around it allow, by swapping its material for
 * a variant that tests their bits. The depth is counted afresh at each material update, so changes
 * in the surroundings just mark the material dirty.
 */
#include "platform/canvas/maskable_graphic.h"

#include "platform/canvas/component_walk.h"
#include "platform/canvas/mask.h"

namespace platform {

void MaskableGraphic::setMaskable(bool maskable) {
    if (std::exchange(maskable_, maskable) == maskable) return;
    host().NoteTreeChange();
    SetMaterialDirty();
}

Ref<Material> MaskableGraphic::ApplyMasks(Ref<Material> material) {
    return ApplyStencilTest(material, Comparison::Equal);
}

Ref<Material> MaskableGraphic::ApplyStencilTest(Ref<Material> material, Comparison comparison) {
    const int32_t depth = stencilDepth();
    // A working mask puts its own stencil test on its shape. At the maximum depth it cuts nothing,
    // so its graphic is tested like any other.
    const bool isMaskShape = depth > 0 && depth < Mask::kMaxDepth && FindEnabled<Mask>(host());
    if (depth == 0 || isMaskShape) {
        maskMaterial_.Release();
        return material;
    }
    // Depth 2 gives 3, and depth 8 gives 255.
    const auto bits = static_cast<uint8_t>((1 << depth) - 1);
    return maskMaterial_.Acquire(material, {{.reference = bits, .test = comparison, .readMask = bits, .writeMask = 0}});
}

int32_t MaskableGraphic::stencilDepth() const { return maskable_ ? Mask::DepthAt(host()) : 0; }

void MaskableGraphic::OnDisable() {
    Graphic::OnDisable();
    maskMaterial_.Release();
}

void MaskableGraphic::OnSurroundingsChanged() {
    Graphic::OnSurroundingsChanged();
    SetMaterialDirty();
}

}  // namespace platform
