#pragma once

#include <array>
#include <vector>

#include "platform/core/object.h"
#include "platform/graphics/geometry.h"
#include "platform/math/bounds.h"
#include "platform/math/matrix.h"

namespace platform {

/// The bones that move one vertex, and how much of a say each has. The weights add up to 1.
struct BoneWeights {
    std::array<int32_t, 4> bones{};
    std::array<float, 4> weights{};

    bool operator==(const BoneWeights&) const = default;
};

/// Vertices, and one list of triangles for each sub-mesh. Main thread only.
///
/// Set the vertices first. Every other channel is then either empty or as long, and a triangle names only vertices
/// that are there; a call that would break this throws `ArgumentError` and changes nothing.
class Mesh final : public Object {
public:
    static constexpr int32_t kUvChannels = 4;

    /// Leaves one empty sub-mesh, and keeps the memory.
    void Clear();

    int32_t vertexCount() const { return static_cast<int32_t>(vertices_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    /// With another count, the channels in use are cut or padded to match.
    void SetVertices(std::span<const Vector3> positions);

    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::span<const Vector3> normals);
    /// Along rising u. The w is 1 or -1: times Cross(normal, tangent), it gives the direction of rising v.
    const std::vector<Vector4>& tangents() const { return tangents_; }
    void SetTangents(std::span<const Vector4> tangents);
    /// With none, the vertices are drawn white.
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::span<const Color> colors);
    const std::vector<Vector2>& uvs(int32_t channel = 0) const;
    void SetUvs(int32_t channel, std::span<const Vector2> uvs);

    const std::vector<BoneWeights>& boneWeights() const { return boneWeights_; }
    void SetBoneWeights(std::span<const BoneWeights> weights);
    /// For each bone, from the mesh's space to that bone's in the pose in which the mesh was made.
    std::vector<Matrix4x4> bindPoses;

    int32_t subMeshCount() const { return static_cast<int32_t>(subMeshes_.size()); }
    const std::vector<int32_t>& triangles(int32_t subMesh = 0) const;
    /// `subMesh` may be one past the last, which adds one. Recomputes the bounds.
    void SetTriangles(std::span<const int32_t> indices, int32_t subMesh = 0);

    /// Moving vertices leaves it as it is, until `RecomputeBounds`.
    Bounds bounds;

    void RecomputeBounds() { bounds = Bounds::Around(vertices_); }
    /// Each vertex gets the mean direction of its triangles, weighted by their areas.
    void RecomputeNormals();
    /// From the normals and the first texture coordinates. With either missing, there are no tangents.
    void RecomputeTangents();

    /// Good until the next change.
    Geometry geometry(int32_t subMesh = 0) const;

private:
    struct SubMesh {
        std::vector<int32_t> indices;
        mutable uint64_t revision = 0;
    };

    template <class T>
    void SetChannel(std::vector<T>& channel, std::span<const T> values);
    template <class Visitor>
    void ForEachTriangle(Visitor visit) const;
    void Interleave() const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::array<std::vector<Vector2>, kUvChannels> uvs_;
    std::vector<BoneWeights> boneWeights_;
    std::vector<SubMesh> subMeshes_{1};

    /// The channels as they are drawn, made when first asked for after a change.
    mutable std::vector<Vertex> drawnVertices_;
    mutable std::vector<VertexExtra> drawnExtras_;
    mutable bool changed_ = true;
};

}  // namespace platform
