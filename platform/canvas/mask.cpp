/*
 * Cuts graphics to a shape by means of the stencil buffer. The mask's graphic is drawn with an
 * opening material that sets one stencil bit, and a closing material on the canvas renderer clears
 * it again. Both are made in `ModifyMaterial`, so whatever affects them has to mark the shape's
 * material dirty.
 */
#include "platform/canvas/mask.h"

#include <fmt/core.h>

#include "platform/canvas/canvas.h"
#include "platform/canvas/component_walk.h"
#include "platform/canvas/screen_space.h"
#include "platform/core/log.h"

namespace platform {

bool MaskBase::AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const {
    return ContainsScreenPoint(*RectTransform::Require(host()), screenPoint, camera);
}

void MaskBase::OnEnable() {
    RectTransform::Require(host());
    AnnounceToDescendants();
}

// Starts at the parent, so a mask on the object itself is not counted. Masks without an enabled
// graphic are passed over, as they set no bit.
int32_t Mask::DepthAt(const SceneObject& object) {
    int32_t depth = 0;
    for (const SceneObject* node = &object; (node = ParentWithinSortingCanvas(*node));) {
        const Mask* mask = FindEnabled<Mask>(*node);
        if (mask && mask->shape()) ++depth;
    }
    return std::min(depth, kMaxDepth);
}

void Mask::setShowMaskGraphic(bool show) {
    if (std::exchange(showMaskGraphic_, show) != show && shape()) shape()->SetMaterialDirty();
}

// Without a shape nothing is cut, so no pointer is turned away either.
bool Mask::AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const {
    return !shape() || MaskBase::AcceptsRaycast(screenPoint, camera);
}

Ref<Material> Mask::ModifyMaterial(Ref<Material> material) {
    const int32_t depth = DepthAt(host());
    if (depth == kMaxDepth) {
        Log::Warning(fmt::format("The mask {} cuts nothing: it lies within {} others", name(), kMaxDepth), this);
        StopCutting();
        return material;
    }

    // Where all the outer masks have set their bits, this one sets its own, and clears it again after its descendants.
    const auto outer = static_cast<uint8_t>((1 << depth) - 1);
    const auto inner = static_cast<uint8_t>(2 * outer + 1);
    StencilState stencil{.reference = outer,
                         .test = depth == 0 ? Comparison::Always : Comparison::Equal,
                         .operation = StencilOperation::Replace,
                         .readMask = outer,
                         .writeMask = inner};
    // The closing reference is `outer` under a write mask of `inner`: at depth 2 it writes 3
    // through 7, which clears bit 2 and keeps the two below. Its colour mask of 0 leaves the
    // picture alone.
    const Ref<Material> closing = closing_.Acquire(material, {stencil, 0});
    GetComponent<CanvasRenderer>()->closingMaterial = closing != material ? closing : nullptr;
    stencil.reference = inner;
    return opening_.Acquire(material, {stencil, showMaskGraphic_ ? kAllColorChannels : uint8_t{0}});
}

void Mask::OnEnable() {
    MaskBase::OnEnable();
    if (shape()) shape()->SetMaterialDirty();
}

void Mask::OnDisable() {
    MaskBase::OnDisable();
    // Comes before the mark, so that the renderer has lost its closing material by the time the
    // shape is rebuilt without this mask.
    StopCutting();
    if (shape()) shape()->SetMaterialDirty();
}

Graphic* Mask::shape() const { return FindEnabled<Graphic>(host()); }

void Mask::StopCutting() {
    opening_.Release();
    closing_.Release();
    if (const Ref<CanvasRenderer> renderer = GetComponent<CanvasRenderer>()) renderer->closingMaterial = nullptr;
}

}  // namespace platform
