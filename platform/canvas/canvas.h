#pragma once

#include <memory>
#include <vector>

#include "platform/canvas/rect_transform.h"
#include "platform/canvas/ui_behaviour.h"

namespace platform {

class Camera;
class CanvasContents;
class Graphic;

enum class RenderMode : int32_t {
    /// Covers the screen, over everything that cameras draw. A world unit is a pixel.
    Overlay = 0,
    /// Covers a camera's view, `planeDistance` in front of it. Without a camera it is an overlay.
    Camera = 1,
    /// Stays where it is put, and is seen by every camera.
    World = 2,
};

/// The vertex channels that reach the shader besides position, colour and the first texture coordinates.
enum class ShaderChannels : int32_t { None = 0, Uv1 = 1, Uv2 = 2, Uv3 = 4, Normal = 8, Tangent = 16 };

constexpr ShaderChannels operator|(ShaderChannels a, ShaderChannels b) {
    return ShaderChannels(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

/// Draws the graphics at and below its object: parents before children, siblings in order. Main thread only.
///
/// One with no canvas above it is a root, and outside `World` mode it sets its own rectangle transform. A nested one is
/// drawn in its place within the outer one, unless it overrides sorting; roots and those are the *sorting canvases*.
/// Disabling a canvas hides everything below it, and rebuilds nothing.
class Canvas final : public UiBehaviour {
public:
    /// The canvas of the object or of its nearest ancestor that has one, enabled or not.
    static Ref<Canvas> Nearest(const SceneObject& object);
    /// The sorting canvases that are shown, back to front: those of cameras by the camera's depth and then the
    /// overlays, each by sorting order, then the farther first. The list is reused by the next call.
    static const std::vector<Ref<Canvas>>& DrawOrder();
    /// Fits every root to the screen or its camera.
    static void FitAll();
    /// Marks the graphics that have moved on a pixel-perfect canvas.
    static void MarkMovedGraphics();

    Canvas();
    ~Canvas() override;

    bool isRootCanvas() const { return !outer(); }
    Ref<Canvas> rootCanvas() const { return const_cast<Canvas*>(&root()); }
    /// The nearest sorting canvas, which may be this.
    Ref<Canvas> sortingCanvas() const;

    // A nested canvas answers with its root's values of these five.

    RenderMode renderMode() const { return root().renderMode_; }
    void setRenderMode(RenderMode mode);
    Ref<Camera> worldCamera() const { return root().worldCamera_; }
    void setWorldCamera(Ref<Camera> camera);
    float planeDistance() const { return root().planeDistance_; }
    void setPlaneDistance(float distance);
    /// Pixels to a unit of the canvas. Throws unless it is positive and finite, as does the next.
    float scaleFactor() const { return root().scaleFactor_; }
    void setScaleFactor(float factor);
    /// A sprite with this many pixels per unit has a pixel to each unit of the canvas.
    float referencePixelsPerUnit() const { return root().referencePixelsPerUnit_; }
    void setReferencePixelsPerUnit(float pixels);

    /// A higher one is drawn later. It counts on a sorting canvas only.
    int32_t sortingOrder = 0;
    bool overrideSorting() const { return overrideSorting_; }
    void setOverrideSorting(bool overrides);

    /// Added to those of the canvases around it. The channels left out reach the shader as zeros.
    ShaderChannels additionalShaderChannels = ShaderChannels::None;

    /// Graphics put their edges on whole pixels, at the price of a rebuild whenever they move.
    bool pixelPerfect() const { return pixelPerfect_; }
    void setPixelPerfect(bool pixelPerfect);
    /// It or a canvas around it is pixel perfect, and not in `World` mode.
    bool snapsToPixels() const;
    /// The point and the result are in `space`.
    Vector2 SnapToPixel(const Transform& space, Vector2 point) const;

    /// In that mode, or in `Camera` mode without a camera.
    bool isOverlay() const;
    /// How far in front of the camera its root lies.
    float DistanceFrom(const Camera& camera) const;
    /// What screen points are converted through: null for an overlay, and in `World` mode the main camera unless one
    /// is set.
    Ref<Camera> eventCamera() const;

    /// The enabled graphics of its sorting canvas in the order in which they are drawn. The list is reused after a
    /// change of the hierarchy.
    const std::vector<Ref<Graphic>>& graphics() const;

    /// Of its sorting canvas.
    CanvasContents& contents() const;
    /// The next canvas above it, or null.
    const Canvas* outer() const { return (isActiveAndEnabled() ? outer_ : FindOuter()).get(); }

    /// Fits a root now. It is done in every frame anyway.
    void Fit();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { AnnounceToDescendants(); }
    void OnParentChanged() override { OnSurroundingsChanged(); }
    void OnSurroundingsChanged() override;

private:
    struct Placement {
        Vector2 size;
        Vector3 position;
        Quaternion rotation;
        float scale = 0;

        bool operator==(const Placement&) const = default;
    };

    // Early, so that those who follow the size in the before-canvas hook hear of it in time.
    void OnUpdate() override { Fit(); }

    const Canvas& root() const;
    Ref<Canvas> FindOuter() const;
    void SetScale(float& field, float value);
    void MarkGraphicsDirty();
    Placement PlacementFor(Vector2 pixels, Vector2 pivot) const;

    RenderMode renderMode_ = RenderMode::Overlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
    float scaleFactor_ = 1;
    float referencePixelsPerUnit_ = 100;
    bool overrideSorting_ = false;
    bool pixelPerfect_ = false;

    /// Good only while it is active and enabled.
    Ref<Canvas> outer_;
    Placement fitted_;
    uint32_t fittedRevision_ = 0;
    mutable std::unique_ptr<CanvasContents> contents_;
};

/// The object's parent, or null when the object has a canvas that overrides sorting: masks do not reach across one.
SceneObject* ParentWithinSortingCanvas(const SceneObject& object);

/// `value`, which is the `what` of `owner`. Throws `OutOfRangeError` unless it is positive and finite.
float CheckedScale(float value, const char* what, const Object& owner);

}  // namespace platform
