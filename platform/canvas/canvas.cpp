/*
 * Keeps the list of enabled canvases, orders them for drawing and fits root canvases to the screen
 * or a camera. Enabling a canvas lists it and finds its outer one; later calls to Fit compute a
 * placement and write it to the rectangle transform when something has changed. Nested canvases
 * read mode, camera and scales from their root, and share the contents of their nearest sorting
 * canvas. Changes of scale are announced to descendants and mark graphics dirty.
 */
#include "platform/canvas/canvas.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/canvas/canvas_contents.h"
#include "platform/canvas/canvas_scaler.h"
#include "platform/canvas/canvas_update.h"
#include "platform/canvas/component_walk.h"
#include "platform/canvas/graphic.h"
#include "platform/core/error.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/screen.h"

namespace platform {
namespace {

/// In the order of their enabling.
std::vector<Ref<Canvas>>& EnabledCanvases() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// Puts a canvas before those nested in it, at any depth. This is the starting order, which
// DrawOrder keeps among canvases of equal rank.
void AddWithNested(Ref<Canvas> canvas, std::vector<Ref<Canvas>>& order) {
    order.push_back(canvas);
    for (const Ref<Canvas> nested : canvas->contents().nestedSortingCanvases()) AddWithNested(nested, order);
}

}  // namespace

Ref<Canvas> Canvas::Nearest(const SceneObject& object) {
    for (const SceneObject* node = &object; node; node = node->parent()) {
        if (Canvas* canvas = FindExactly<Canvas>(*node)) return canvas;
    }
    return nullptr;
}

const std::vector<Ref<Canvas>>& Canvas::DrawOrder() {
    static std::vector<Ref<Canvas>> order;
    order.clear();
    for (const Ref<Canvas> canvas : EnabledCanvases()) {
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) AddWithNested(canvas, order);
    }

    // Tuples compare from left to right, and false sorts before true, which puts overlays last.
    // The distance is negated to draw the farther first: distances 10 and 4 give -10 and -4.
    const auto rank = [](Ref<Canvas> canvas) {
        const Ref<Camera> camera = canvas->eventCamera();
        return std::tuple(canvas->isOverlay(), camera ? camera->depth : 0, canvas->sortingOrder,
                          camera ? -canvas->DistanceFrom(*camera) : 0);
    };
    // An insertion sort: ties must keep their order, and std::stable_sort allocates.
    for (auto next = order.begin(); next != order.end(); ++next) {
        // Everything before `next` is already sorted. With ranks 1, 3, 2 the last step finds the
        // place of 3 and rotates 2 into it, giving 1, 2, 3. An equal rank lands after its equals.
        std::rotate(std::ranges::upper_bound(order.begin(), next, rank(*next), {}, rank), next, next + 1);
    }
    return order;
}

void Canvas::FitAll() {
    // Indexing reads the list afresh at each step, so a change of its size during Fit leaves no
    // stale iterator behind.
    for (size_t index = 0; index < EnabledCanvases().size(); ++index) EnabledCanvases()[index]->Fit();
}

void Canvas::MarkMovedGraphics() {
    for (const Ref<Canvas> canvas : EnabledCanvases()) {
        if (!canvas->snapsToPixels()) continue;
        for (const Ref<Graphic> graphic : canvas->graphics()) graphic->MarkIfMovedOffPixels();
    }
}

Canvas::Canvas() = default;

Canvas::~Canvas() = default;

Ref<Canvas> Canvas::sortingCanvas() const {
    const Canvas* canvas = this;
    while (!canvas->overrideSorting_ && canvas->outer()) canvas = canvas->outer();
    return const_cast<Canvas*>(canvas);
}

void Canvas::setRenderMode(RenderMode mode) {
    if (mode < RenderMode::Overlay || mode > RenderMode::World) {
        throw OutOfRangeError(fmt::format("{} is not a render mode", static_cast<int32_t>(mode)));
    }
    if (std::exchange(renderMode_, mode) == mode) return;
    Fit();
    MarkGraphicsDirty();
}

void Canvas::setWorldCamera(Ref<Camera> camera) {
    worldCamera_ = camera;
    Fit();
}

void Canvas::setPlaneDistance(float distance) {
    planeDistance_ = distance;
    Fit();
}

void Canvas::setScaleFactor(float factor) {
    SetScale(scaleFactor_, CheckedScale(factor, "scale factor", *this));
    Fit();
}

void Canvas::setReferencePixelsPerUnit(float pixels) {
    SetScale(referencePixelsPerUnit_, CheckedScale(pixels, "reference pixels per unit", *this));
}

void Canvas::setOverrideSorting(bool overrides) {
    if (std::exchange(overrideSorting_, overrides) != overrides) AnnounceToDescendants();
}

void Canvas::setPixelPerfect(bool pixelPerfect) {
    if (std::exchange(pixelPerfect_, pixelPerfect) != pixelPerfect) MarkGraphicsDirty();
}

bool Canvas::snapsToPixels() const {
    for (const Canvas* canvas = this; canvas; canvas = canvas->outer()) {
        if (canvas->pixelPerfect_) return renderMode() != RenderMode::World;
    }
    return false;
}

Vector2 Canvas::SnapToPixel(const Transform& space, Vector2 point) const {
    if (!snapsToPixels()) return point;
    const RectTransform& area = *RectTransform::Require(root().host());
    const Vector3 onCanvas = area.InverseTransformPoint(space.TransformPoint(Vector3(point)));
    // At scale factor 2, a point 5.15 units from the corner is at pixel 10.3, which rounds to 10
    // and gives a shift of -0.15 units. The shift goes back as a vector, so the positions of the
    // two transforms do not enter into it.
    const Vector2 pixel = (onCanvas.xy() - area.rect().min()) * scaleFactor();
    const Vector2 shift = (Vector2(RoundHalfEven(pixel.x), RoundHalfEven(pixel.y)) - pixel) / scaleFactor();
    return point + space.InverseTransformVector(area.TransformVector(Vector3(shift))).xy();
}

float Canvas::DistanceFrom(const Camera& camera) const {
    return Dot(root().transform()->position() - camera.transform()->position(), camera.transform()->forward());
}

Ref<Camera> Canvas::eventCamera() const {
    if (isOverlay()) return nullptr;
    return worldCamera() ? worldCamera() : Camera::Main();
}

const std::vector<Ref<Graphic>>& Canvas::graphics() const { return contents().graphics(); }

// Created on first request and kept by the sorting canvas, so a nested canvas without its own
// sorting gets the same object as its owner.
CanvasContents& Canvas::contents() const {
    Canvas& owner = *sortingCanvas();
    if (!owner.contents_) owner.contents_ = std::make_unique<CanvasContents>(owner);
    return *owner.contents_;
}

void Canvas::Fit() {
    if (!isActiveAndEnabled() || !isRootCanvas()) return;
    const CanvasScaler* scaler = FindEnabled<CanvasScaler>(host());
    if (scaler) SetScale(referencePixelsPerUnit_, scaler->referencePixelsPerUnit());
    if (renderMode_ == RenderMode::World) return;

    // `worldCamera_` is set whenever it is used here: World mode has returned above, and Camera
    // mode without a camera counts as an overlay.
    const Vector2 pixels = isOverlay() ? Screen::size() : worldCamera_->pixelSize();
    if (scaler) SetScale(scaleFactor_, scaler->ScaleFor(pixels));

    RectTransform& area = *RectTransform::Require(host());
    const Placement wanted = PlacementFor(pixels, area.pivot());
    // The revision catches a transform moved by someone else, even when the wanted placement is
    // the same as before.
    if (wanted == fitted_ && area.worldRevision() == fittedRevision_ && area.rect().size() == wanted.size) return;
    area.setAnchorMax(area.anchorMin());
    area.setSizeDelta(wanted.size);
    area.setPosition(wanted.position);
    area.setRotation(wanted.rotation);
    area.SetLossyScale(Vector3::kOne * wanted.scale);
    fitted_ = wanted;
    // Read after the writes above, or they would look like outside changes and cause another fit
    // next time.
    fittedRevision_ = area.worldRevision();
}

void Canvas::OnEnable() {
    CanvasUpdate::JoinFrame();
    RectTransform::Require(host());
    EnabledCanvases().push_back(this);
    // Must come before Fit, which asks whether this is a root, and an enabled canvas answers that
    // from `outer_`.
    outer_ = FindOuter();
    Fit();
    AnnounceToDescendants();
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
    host().NoteTreeChange();
}

void Canvas::OnSurroundingsChanged() {
    const Ref<Canvas> found = FindOuter();
    if (std::exchange(outer_, found) == found) return;
    Fit();
    MarkGraphicsDirty();
}

const Canvas& Canvas::root() const {
    const Canvas* above = outer();
    return above ? above->root() : *this;
}

Ref<Canvas> Canvas::FindOuter() const {
    const SceneObject* parent = host().parent();
    return parent ? Nearest(*parent) : nullptr;
}

bool Canvas::isOverlay() const {
    return renderMode() == RenderMode::Overlay || (renderMode() == RenderMode::Camera && !worldCamera());
}

// An equal value stops here, so the fit in every frame does not rebuild the graphics.
void Canvas::SetScale(float& field, float value) {
    if (std::exchange(field, value) == value) return;
    AnnounceToDescendants();
    MarkGraphicsDirty();
}

void Canvas::MarkGraphicsDirty() {
    if (!host().activeInHierarchy()) return;
    for (const Ref<Graphic> graphic : GetComponentsInChildren<Graphic>()) {
        if (graphic) graphic->SetAllDirty();
    }
}

Canvas::Placement Canvas::PlacementFor(Vector2 pixels, Vector2 pivot) const {
    const Vector2 size = pixels / scaleFactor_;
    if (isOverlay()) return {size, Vector3(Scale(pixels, pivot)), {}, scaleFactor_};

    const Camera& camera = *worldCamera_;
    const float halfHeight = camera.orthographic
                                 ? camera.orthographicSize
                                 : planeDistance_ * std::tan(camera.fieldOfView * kDegreesToRadians / 2);
    // World units to a canvas unit. An orthographic size of 5 and a canvas 1000 units high give 2
    // * 5 / 1000 = 0.01.
    const float scale = 2 * halfHeight / size.y;
    // A centred pivot needs no sideways offset; a pivot of (0, 0) moves the position left and down
    // by half the size.
    const Vector3 offset(Scale(size, pivot - Vector2(0.5f, 0.5f)) * scale, planeDistance_);
    const Transform& eye = *camera.transform();
    return {size, eye.position() + eye.rotation() * offset, eye.rotation(), scale};
}

SceneObject* ParentWithinSortingCanvas(const SceneObject& object) {
    const Canvas* canvas = FindExactly<Canvas>(object);
    return canvas && (canvas->overrideSorting() || canvas->isRootCanvas()) ? nullptr : object.parent();
}

// NaN fails the comparison with zero, and infinity fails isfinite, so both throw.
float CheckedScale(float value, const char* what, const Object& owner) {
    if (value > 0 && std::isfinite(value)) return value;
    throw OutOfRangeError(fmt::format("The {} of {} cannot be {}", what, owner.name(), value));
}

}  // namespace platform
