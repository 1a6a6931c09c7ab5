#pragma once

#include "platform/graphics/mesh.h"
#include "platform/graphics/renderer.h"

namespace platform {

/// Names the mesh of its object, which it does not own.
class MeshFilter final : public Component {
public:
    Ref<Mesh> sharedMesh;
};

/// Draws the mesh of the `MeshFilter` on its object.
class MeshRenderer final : public Renderer {
public:
    /// With no mesh, the point where the object is.
    Bounds bounds() const override;

private:
    int32_t subMeshCount() const override;
    DrawItem SubMeshItem(int32_t subMesh, const Camera& camera) override;
    const Mesh* mesh() const;

    mutable Ref<MeshFilter> filter_;
};

/// Draws a mesh that bones bend. Where the mesh has no weights, or a bone is missing, it follows the renderer's object.
class SkinnedMeshRenderer final : public Renderer {
public:
    Ref<Mesh> sharedMesh;
    /// In the order of the mesh's bind poses.
    std::vector<Ref<Transform>> bones;

    /// Around the vertices as they are posed now.
    Bounds bounds() const override;

private:
    int32_t subMeshCount() const override { return sharedMesh ? sharedMesh->subMeshCount() : 0; }
    DrawItem SubMeshItem(int32_t subMesh, const Camera& camera) override;

    /// The mesh in world space, worked out again whenever the mesh or a bone has changed.
    struct Pose {
        uint64_t meshRevision = 0;
        /// From the mesh's space into the world: by each bone, and last by the renderer's object.
        std::vector<Matrix4x4> matrices;
        std::vector<Vertex> vertices;
        std::vector<VertexExtra> extras;
        /// One for each sub-mesh.
        std::vector<uint64_t> revisions;
        Bounds bounds;
    };

    const Pose& CurrentPose() const;
    /// True when any of them has changed.
    bool RefreshMatrices() const;
    void Skin(const Geometry& rest) const;

    mutable Pose pose_;
};

}  // namespace platform
