#pragma once

#include <optional>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/graphics/geometry.h"

namespace platform {

class CanvasGroup;
class CanvasRenderer;
class DrawList;

/// What one sorting canvas draws, as a flat list. The hierarchy is walked again only when it has changed; everything
/// else is read as it is drawn. The canvas owns it. Main thread only.
class CanvasContents {
public:
    explicit CanvasContents(Canvas& canvas) : canvas_(canvas) {}

    const std::vector<Ref<Graphic>>& graphics();
    /// The shown canvases below that override sorting, without those within them.
    const std::vector<Ref<Canvas>>& nestedSortingCanvases();

    /// `distance` is from the camera.
    void Draw(DrawList& list, float distance);

private:
    static constexpr int32_t kNone = -1;

    /// What an object inherits from those above it.
    struct Context {
        const Canvas* canvas;
        int32_t fade = kNone;
        int32_t clip = kNone;
    };

    struct Fade {
        const CanvasGroup* group;
        int32_t outer;
        /// With the outer ones.
        float alpha = 1;
    };

    struct Clip {
        const RectTransform* rect;
        int32_t outer;
        /// Cut by the outer ones, in the canvas's space.
        Rect area{};
    };

    /// The pointers are good for as long as the tree's revision stands.
    struct Item {
        const CanvasRenderer* renderer;
        const Transform* transform;
        Context context;
        bool closesMask = false;

        uint32_t worldRevision = 0;
        Matrix4x4 toCanvas{};
        /// Kept for clipped items only. The revision is the mesh's; 0 after a move.
        uint64_t boundsRevision = 0;
        Rect bounds{};
        /// The mesh's other channels, less those that the canvas leaves out.
        uint64_t extrasSource = 0;
        ShaderChannels extrasChannels = ShaderChannels::None;
        uint64_t extrasRevision = 0;
        std::vector<VertexExtra> extras{};
    };

    void Refresh();
    void Walk(const SceneObject& object, Context context);
    void UpdateFades(float outerAlpha);
    void UpdateClips(const Matrix4x4& worldToCanvas);
    void DrawItem(Item& item, DrawList& list, float outerAlpha, const Matrix4x4& worldToCanvas) const;
    static bool Touches(Item& item, const Rect& area);
    static Geometry GeometryOf(Item& item);

    Canvas& canvas_;
    std::optional<uint32_t> walkedRevision_;
    std::vector<Item> items_;
    std::vector<Fade> fades_;
    std::vector<Clip> clips_;
    std::vector<Ref<Graphic>> graphics_;
    std::vector<Ref<Canvas>> nested_;
};

}  // namespace platform
