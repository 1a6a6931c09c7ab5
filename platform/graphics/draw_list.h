#pragma once

#include <optional>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/graphics/material.h"
#include "platform/math/rect.h"

namespace platform {

/// How triangles are drawn. Neighbours that agree in all of it share a draw call.
struct DrawState {
    Ref<Material> material{};
    /// Where set, these stand in for the material's "_MainTex" and "_AlphaTex".
    Ref<Texture> texture{};
    Ref<Texture> alphaTexture{};
    /// Laid over the material's values. It must stay as it is until the frame is drawn.
    const PropertyBlock* overrides = nullptr;
    /// Nothing is drawn outside it. It is in the space of the item's group.
    std::optional<Rect> clip{};

    bool operator==(const DrawState& other) const;
};

struct DrawItem {
    /// It must stay as it is until the frame is drawn.
    Geometry geometry{};
    /// From the geometry's space into its group's.
    Matrix4x4 matrix{};
    /// Multiplies the vertex colours.
    Color tint = Color::kWhite;
    DrawState state{};
};

/// Items that are drawn together and in their own order: a canvas, or one material of a renderer.
///
/// Opaque groups come before the others. After that the order is by sorting order, then queue, then (unless opaque)
/// the farther first, then as they were added.
struct DrawGroup {
    int32_t sortingOrder = 0;
    int32_t renderQueue = RenderQueue::kTransparent;
    /// From the camera.
    float distance = 0;
    /// From the group's space into the world. For the overlay, the world is the screen in pixels.
    Matrix4x4 toWorld{};
};

/// One draw call for each pass of its shader.
struct DrawBatch {
    Geometry geometry{};
    /// From the space of the vertices, and of the clip rectangle, into the world.
    Matrix4x4 toWorld{};
    DrawState state{};
};

/// Collects what one camera, or the overlay, draws in a frame and merges it into as few calls as its order allows.
/// A run that is as it was in the frame before is not merged again, and such a frame allocates nothing. Main thread
/// only.
class DrawList {
public:
    /// Starts a frame.
    void Clear();
    /// The items that follow belong to this group.
    void BeginGroup(const DrawGroup& group);
    /// One with no triangles, material or shader is left out.
    void Add(const DrawItem& item);

    /// Sorts and merges. The result is good until the next `Clear`.
    std::span<const DrawBatch> Finish();
    /// How many vertices the last `Finish` had to copy.
    size_t mergedVertexCount() const { return mergedVertexCount_; }

private:
    struct Group : DrawGroup {
        size_t firstItem;
        size_t itemCount;
    };

    /// What went into a merged run.
    struct Ingredient {
        uint64_t revision;
        Matrix4x4 matrix;
        Color tint;
    };

    struct MergedRun {
        bool IsMadeOf(std::span<const DrawItem* const> items) const;
        void Rebuild(std::span<const DrawItem* const> items);
        void Append(const DrawItem& item);

        std::vector<Ingredient> ingredients;
        std::vector<Vertex> vertices;
        std::vector<VertexExtra> extras;
        std::vector<uint32_t> indices;
        uint64_t revision = 0;
    };

    void SortGroups();
    void Place(const DrawItem& item, const Matrix4x4& toWorld);
    void CloseRun();
    MergedRun& TakeMergedRun();

    std::vector<Group> groups_;
    std::vector<DrawItem> items_;
    std::vector<const Group*> order_;
    std::vector<DrawBatch> batches_;

    std::vector<const DrawItem*> openRun_;
    Matrix4x4 openRunToWorld_;
    /// The first `runsInUse_` are this frame's. The others are left from earlier ones.
    std::vector<MergedRun> runs_;
    size_t runsInUse_ = 0;
    size_t mergedVertexCount_ = 0;
};

}  // namespace platform
