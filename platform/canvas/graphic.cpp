/*
 * Turns a graphic's settings into the mesh, material and texture of its canvas renderer. Setters
 * and events only mark parts dirty and enqueue the graphic; Rebuild, called by the update queue,
 * later does the marked parts through UpdateGeometry and UpdateMaterial. Enabling binds the
 * graphic to its renderer and disabling clears that again, both noting a tree change so that the
 * canvas gathers its contents anew.
 */
#include "platform/canvas/graphic.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_update.h"
#include "platform/canvas/component_walk.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/mask.h"
#include "platform/canvas/screen_space.h"
#include "platform/core/log.h"
#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/sprite.h"

namespace platform {

void Graphic::setColor(Color color) { SetMeshSetting(color_, color); }

Ref<Material> Graphic::material() const { return material_ ? material_ : BuiltInShaders::UiMaterial(); }

void Graphic::setMaterial(Ref<Material> material) {
    if (std::exchange(material_, material) != material) SetMaterialDirty();
}

Ref<Texture> Graphic::mainTexture() const {
    return material_ && material_->mainTexture() ? material_->mainTexture() : Ref<Texture>(PixelTexture::White());
}

// Looks for a renderer on the object and adds one if there is none, so a const call can change the
// object.
Ref<CanvasRenderer> Graphic::canvasRenderer() const {
    if (!renderer_) renderer_ = GetComponent<CanvasRenderer>();
    if (!renderer_) renderer_ = host().AddComponent<CanvasRenderer>();
    return renderer_;
}

// The cached canvas is used only while the graphic is active and enabled; otherwise the nearest
// one is looked up afresh.
Ref<Canvas> Graphic::canvas() const { return isActiveAndEnabled() && canvas_ ? canvas_ : Canvas::Nearest(host()); }

void Graphic::SetVerticesDirty() { Mark(verticesAreDirty_); }

void Graphic::SetMaterialDirty() { Mark(materialIsDirty_); }

void Graphic::SetLayoutDirty() {
    if (isActiveAndEnabled()) Layout::MarkForRebuild(rectTransform());
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point) const {
    const Ref<Canvas> owner = canvas();
    return owner ? owner->SnapToPixel(*transform(), point) : point;
}

Rect Graphic::GetPixelAdjustedRect() const {
    const Rect& rect = rectTransform()->rect();
    const Ref<Canvas> owner = canvas();
    if (!owner || !owner->snapsToPixels()) return rect;
    // The corners are snapped separately, so the size can change as well as the position.
    return Rect::FromMinMax(PixelAdjustPoint(rect.min()), PixelAdjustPoint(rect.max()));
}

bool Graphic::Raycast(Vector2 screenPoint, Ref<Camera> camera) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    if (!ContainsScreenPoint(*rectTransform(), screenPoint, camera) || !CanvasGroup::AllowsRaycasts(host()))
        return false;

    bool accepted = true;
    // Filters are asked from this object upwards, as far as the sorting canvas reaches, and one
    // refusal ends the climb.
    for (const SceneObject* node = &host(); node && accepted; node = ParentWithinSortingCanvas(*node)) {
        ForEachEnabled<IRaycastFilter>(*node, [&](const IRaycastFilter& filter) {
            // A graphic that masks don't cut is not blocked by them either.
            if (!maskable() && dynamic_cast<const MaskBase*>(&filter)) return;
            accepted = accepted && filter.AcceptsRaycast(screenPoint, camera);
        });
    }
    return accepted;
}

void Graphic::FillMesh(VertexStream& stream) {
    const Rect rect = GetPixelAdjustedRect();
    stream.AddQuad(rect.min(), rect.max(), Color32(color_), Vector2::kZero, Vector2::kOne);
}

void Graphic::UpdateGeometry() {
    // Emptied before the size is tested, so a negative or NaN size leaves no mesh instead of the
    // previous one.
    VertexStream& stream = canvasRenderer()->BeginMesh();
    const Rect& rect = rectTransform()->rect();
    if (!(rect.width >= 0 && rect.height >= 0)) return;
    FillMesh(stream);
    if (HasCompany()) {
        ForEachEnabled<IMeshModifier>(host(), [&](IMeshModifier& modifier) { modifier.ModifyMesh(stream); });
    }
    // Comes last so that the modifiers' changes are checked too.
    stream.Validate();
}

void Graphic::UpdateMaterial() {
    CanvasRenderer& renderer = *canvasRenderer();
    // The masks' material is the input of the first modifier, and each modifier gets the result of
    // the one before.
    Ref<Material> result = ApplyMasks(material());
    if (HasCompany()) {
        ForEachEnabled<IMaterialModifier>(
            host(), [&](IMaterialModifier& modifier) { result = modifier.ModifyMaterial(result); });
    }
    renderer.material = result;
    renderer.texture = mainTexture();
}

void Graphic::OnEnable() {
    RectTransform::Require(host());
    canvas_ = Canvas::Nearest(host());
    // Set before the tree change is noted, because the canvas's walk reads the graphic from the
    // renderer.
    canvasRenderer()->graphic_ = this;
    host().NoteTreeChange();
    SetAllDirty();
    // Whether a mask on this object cuts anything depends on this graphic.
    if (FindEnabled<Mask>(host())) AnnounceToDescendants();
}

void Graphic::OnDisable() {
    // If the renderer has since passed to another graphic, its contents are left alone.
    if (renderer_ && renderer_->graphic_ == this) {
        renderer_->Clear();
        renderer_->graphic_ = nullptr;
    }
    host().NoteTreeChange();
    // Marked directly, since SetLayoutDirty does nothing for a graphic that is not active and
    // enabled.
    Layout::MarkForRebuild(transform().As<RectTransform>());
    if (FindEnabled<Mask>(host())) AnnounceToDescendants();
}

void Graphic::OnRectChanged() {
    SetVerticesDirty();
    // During a layout rebuild the new size may be the layout's own doing, and marking it again
    // would ask for another.
    if (!Layout::isRebuilding()) SetLayoutDirty();
}

void Graphic::OnParentChanged() {
    OnSurroundingsChanged();
    SetLayoutDirty();
}

void Graphic::OnSurroundingsChanged() {
    const Ref<Canvas> nearest = Canvas::Nearest(host());
    if (std::exchange(canvas_, nearest) != nearest) SetAllDirty();
}

float Graphic::PixelsPerUnitOf(Ref<Sprite> sprite) const {
    const Ref<Canvas> owner = canvas();
    // A sprite of 200 pixels per unit on a canvas of 100 gives 2; without a sprite or a canvas,
    // 100 stands in for the missing value.
    return (sprite ? sprite->pixelsPerUnit() : 100) / (owner ? owner->referencePixelsPerUnit() : 100);
}

void Graphic::ResizeTo(Vector2 size) {
    RectTransform& area = *rectTransform();
    // With both anchors at one point, the size delta is the size itself.
    area.setAnchorMax(area.anchorMin());
    area.setSizeDelta(size);
    SetAllDirty();
}

void Graphic::MarkIfMovedOffPixels() {
    if (!canvas_ || !canvas_->snapsToPixels()) return;
    const uint32_t revision = transform()->worldRevision();
    // Snapping depends on the world position, so a move alone makes the vertices stale.
    if (std::exchange(snappedRevision_, revision) != revision) SetVerticesDirty();
}

void Graphic::Mark(bool& dirty) {
    if (!isActiveAndEnabled()) return;
    dirty = true;
    if (!isQueued_) CanvasUpdate::Enqueue(*this);
}

void Graphic::Rebuild() {
    // Cleared before the work, like the dirty flags below, so that a mark made during the rebuild
    // is queued and not lost.
    isQueued_ = false;
    if (std::exchange(verticesAreDirty_, false) && isActiveAndEnabled()) {
        // If building fails, the half-filled mesh is emptied so that it isn't drawn.
        if (!Log::Guard(this, [this] { UpdateGeometry(); }) && renderer_) renderer_->BeginMesh();
    }
    if (std::exchange(materialIsDirty_, false) && isActiveAndEnabled()) Log::Guard(this, [this] { UpdateMaterial(); });
}

}  // namespace platform
