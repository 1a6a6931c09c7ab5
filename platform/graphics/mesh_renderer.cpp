/*
 * Gives renderers their bounds and draw items, for plain and for skinned meshes. A plain mesh is
 * drawn from its own geometry with the object's matrix. A skinned one is deformed here into a
 * cached pose whose vertices are already in world space, so its items set no matrix. Bounds and
 * items both go through `CurrentPose`, which skins again only when a matrix or the mesh's revision
 * has changed.
 */
#include "platform/graphics/mesh_renderer.h"

#include <algorithm>

namespace platform {
namespace {

Bounds Transformed(const Bounds& box, const Matrix4x4& matrix) {
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        // Absolute values give the box that encloses the turned one: extents (1, 2, 0) turned by
        // 90 degrees about z become (2, 1, 0).
        for (int axis = 0; axis < 3; ++axis) extents[row] += std::abs(matrix(row, axis) * box.extents[axis]);
    }
    return {matrix.MultiplyPoint3x4(box.center), extents};
}

/// The last matrix stands in for a bone that is not there, and for a vertex that has no weight at all.
Matrix4x4 Blend(const BoneWeights& influence, std::span<const Matrix4x4> matrices) {
    if (influence.weights == BoneWeights().weights) return matrices.back();
    Matrix4x4 sum = Matrix4x4::kZero;
    for (size_t i = 0; i < influence.bones.size(); ++i) {
        if (influence.weights[i] == 0) continue;
        // As an unsigned number a negative index is huge, so one limit covers both ends: with 3
        // matrices, bones -1 and 7 both take matrix 2.
        const Matrix4x4& bone = matrices[std::min(static_cast<size_t>(influence.bones[i]), matrices.size() - 1)];
        for (int column = 0; column < 4; ++column) sum.columns[column] += bone.columns[column] * influence.weights[i];
    }
    return sum;
}

// Needs at least one vertex, since it starts from the first.
Bounds BoundsOf(std::span<const Vertex> vertices) {
    Vector3 min = vertices.front().position, max = min;
    for (const Vertex& vertex : vertices) {
        for (int axis = 0; axis < 3; ++axis) {
            min[axis] = std::min(min[axis], vertex.position[axis]);
            max[axis] = std::max(max[axis], vertex.position[axis]);
        }
    }
    return Bounds::FromMinMax(min, max);
}

}  // namespace

const Mesh* MeshRenderer::mesh() const {
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    return filter_ ? filter_->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* shown = mesh();
    return Transformed(shown ? shown->bounds : Bounds(), transform()->localToWorldMatrix());
}

int32_t MeshRenderer::subMeshCount() const { return mesh() ? mesh()->subMeshCount() : 0; }

DrawItem MeshRenderer::SubMeshItem(int32_t subMesh, const Camera&) {
    // Relies on there being a mesh; without one `subMeshCount` is 0, so no index is valid.
    return {.geometry = mesh()->geometry(subMesh), .matrix = transform()->localToWorldMatrix()};
}

Bounds SkinnedMeshRenderer::bounds() const {
    // Skinning sets no bounds for a mesh without vertices, so an empty box at the object's
    // position is given instead.
    if (!sharedMesh || sharedMesh->vertexCount() == 0) return {transform()->position(), Vector3::kZero};
    return CurrentPose().bounds;
}

DrawItem SkinnedMeshRenderer::SubMeshItem(int32_t subMesh, const Camera&) {
    const Pose& pose = CurrentPose();
    // Skinning moves vertices but leaves triangles alone, so the indices are still the mesh's. The
    // revision has to be the pose's, because the vertices differ from those at rest.
    return {.geometry = {pose.vertices, pose.extras, sharedMesh->geometry(subMesh).indices, pose.revisions[subMesh]}};
}

const SkinnedMeshRenderer::Pose& SkinnedMeshRenderer::CurrentPose() const {
    // Brings pending mesh changes into the revision before it is compared. The first sub-mesh can
    // speak for all, as they take new revisions together.
    const Geometry rest = sharedMesh->geometry();
    // `RefreshMatrices` stands on the left so that it runs each time; on the right it would be
    // skipped after a mesh change, and `Skin` would use old matrices.
    if (RefreshMatrices() || pose_.meshRevision != rest.revision) Skin(rest);
    return pose_;
}

bool SkinnedMeshRenderer::RefreshMatrices() const {
    const std::vector<Matrix4x4>& bindPoses = sharedMesh->bindPoses;
    // The extra matrix at the end is the renderer's own, which `Blend` falls back on. Two bind
    // poses make three matrices.
    bool changed = pose_.matrices.size() != bindPoses.size() + 1;
    pose_.matrices.resize(bindPoses.size() + 1);
    for (size_t i = 0; i < pose_.matrices.size(); ++i) {
        const bool hasBone = i < bindPoses.size() && i < bones.size() && bones[i];
        const Matrix4x4 now =
            hasBone ? bones[i]->localToWorldMatrix() * bindPoses[i] : transform()->localToWorldMatrix();
        changed |= std::exchange(pose_.matrices[i], now) != now;
    }
    return changed;
}

void SkinnedMeshRenderer::Skin(const Geometry& rest) const {
    const std::vector<BoneWeights>& weights = sharedMesh->boneWeights();
    // Starts from the mesh at rest each time, since moving the last pose again would add one
    // deformation to another.
    pose_.vertices.assign(rest.vertices.begin(), rest.vertices.end());
    pose_.extras.assign(rest.extras.begin(), rest.extras.end());
    for (size_t i = 0; i < pose_.vertices.size(); ++i) {
        const Matrix4x4 toWorld = Blend(weights.empty() ? BoneWeights() : weights[i], pose_.matrices);
        pose_.vertices[i].position = toWorld.MultiplyPoint3x4(pose_.vertices[i].position);
        if (i >= pose_.extras.size()) continue;
        VertexExtra& extra = pose_.extras[i];
        extra.normal = Normalized(toWorld.MultiplyVector(extra.normal));
        extra.tangent = Vector4(Normalized(toWorld.MultiplyVector(extra.tangent.xyz())), extra.tangent.w);
    }
    if (!pose_.vertices.empty()) pose_.bounds = BoundsOf(pose_.vertices);
    pose_.meshRevision = rest.revision;
    pose_.revisions.resize(sharedMesh->subMeshCount());
    // The sub-meshes share vertices but not indices, so each needs a revision of its own.
    std::ranges::generate(pose_.revisions, Geometry::NewRevision);
}

}  // namespace platform
