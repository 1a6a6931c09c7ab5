/*
 * Keeps a mesh as separate channels for editing and interleaves them when it is next drawn.
 * Setters check their input before they change anything, then copy it and raise `changed_`;
 * `geometry` lowers that flag and rebuilds the vertices once for all sub-meshes. The unchecked
 * indexing in the loops relies on those checks: a channel is empty or as long as the vertices, and
 * an index names a vertex that exists.
 */
#include "platform/graphics/mesh.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/error.h"

namespace platform {
namespace {

void RequireIndex(int32_t index, int32_t count, const char* what) {
    if (index < 0 || index >= count) throw OutOfRangeError(fmt::format("The mesh has no {} {}", what, index));
}

/// `values` may be a view of `list` itself.
template <class T>
void Assign(std::vector<T>& list, std::span<const T> values) {
    // More values than the list holds cannot be a view of it, so `assign`, which must not be given
    // the vector's own elements, may be used.
    if (values.size() > list.size()) return list.assign(values.begin(), values.end());
    // Copying forwards also works for a view that begins further in: elements 2 to 4 of a list of
    // 5 move to 0 to 2, and only then is the list cut to 3.
    if (values.data() != list.data()) std::ranges::copy(values, list.begin());
    list.resize(values.size());
}

template <class T>
void ResizeIfUsed(std::vector<T>& channel, size_t count, T padding = {}) {
    // An empty channel means that it is not in use, and it has to stay empty.
    if (!channel.empty()) channel.resize(count, padding);
}

template <class T>
T ValueOr(const std::vector<T>& channel, size_t index, T fallback = {}) {
    return channel.empty() ? fallback : channel[index];
}

/// Unlike `Normalized` it takes any length: the sum of the areas around a vertex of a fine mesh is tiny.
Vector3 DirectionOf(Vector3 v) {
    const float length = v.magnitude();
    return length > 0 ? v / length : Vector3::kZero;
}

Vector4 TangentFrom(Vector3 normal, Vector3 alongU, Vector3 alongV) {
    // Takes away the part of `alongU` that runs along the normal, which leaves a direction at
    // right angles to it.
    Vector3 tangent = DirectionOf(alongU - normal * Dot(normal, alongU));
    if (tangent == Vector3::kZero) {
        // Nothing is left where no triangle gave a direction, so one across the normal is picked.
        // A normal close to the z axis is crossed with up instead, because the product with a
        // nearly parallel axis would almost vanish.
        tangent = DirectionOf(Cross(normal, std::abs(normal.z) < 0.9f ? Vector3::kForward : Vector3::kUp));
    }
    return Vector4(tangent, Dot(Cross(normal, tangent), alongV) < 0 ? -1.0f : 1.0f);
}

}  // namespace

template <class T>
void Mesh::SetChannel(std::vector<T>& channel, std::span<const T> values) {
    // An empty span is accepted for any vertex count and puts the channel out of use.
    if (!values.empty() && values.size() != vertices_.size()) {
        throw ArgumentError(fmt::format("The mesh has {} vertices, but {} values were given for them", vertices_.size(),
                                        values.size()));
    }
    Assign(channel, values);
    changed_ = true;
}

template <class Visitor>
void Mesh::ForEachTriangle(Visitor visit) const {
    for (const SubMesh& subMesh : subMeshes_) {
        const std::vector<int32_t>& indices = subMesh.indices;
        for (size_t i = 0; i < indices.size(); i += 3) visit(indices[i], indices[i + 1], indices[i + 2]);
    }
}

void Mesh::Clear() {
    subMeshes_.resize(1);
    subMeshes_[0].indices.clear();
    // The triangles have to be gone by now, since `SetVertices` refuses a count that leaves an
    // index without its vertex. It also empties the channels in use.
    SetVertices({});
    bindPoses.clear();
    bounds = {};
}

void Mesh::SetVertices(std::span<const Vector3> positions) {
    const size_t count = positions.size();
    // Only a smaller count can leave an index without its vertex. With a triangle 0, 2, 3, a count
    // of 3 is refused because 3 is not below 3, and nothing has been changed yet.
    if (count < vertices_.size()) {
        ForEachTriangle([&](int32_t a, int32_t b, int32_t c) {
            if (static_cast<size_t>(std::max({a, b, c})) < count) return;
            throw ArgumentError(fmt::format("The mesh's triangles need more than {} vertices", count));
        });
    }
    Assign(vertices_, positions);
    ResizeIfUsed(normals_, count);
    ResizeIfUsed(tangents_, count);
    // White is also what a mesh without colours is drawn with; the other channels are padded with
    // their zero value.
    ResizeIfUsed(colors_, count, Color::kWhite);
    for (std::vector<Vector2>& channel : uvs_) ResizeIfUsed(channel, count);
    ResizeIfUsed(boneWeights_, count);
    changed_ = true;
}

void Mesh::SetNormals(std::span<const Vector3> normals) { SetChannel(normals_, normals); }

void Mesh::SetTangents(std::span<const Vector4> tangents) { SetChannel(tangents_, tangents); }

void Mesh::SetColors(std::span<const Color> colors) { SetChannel(colors_, colors); }

void Mesh::SetBoneWeights(std::span<const BoneWeights> weights) { SetChannel(boneWeights_, weights); }

const std::vector<Vector2>& Mesh::uvs(int32_t channel) const {
    RequireIndex(channel, kUvChannels, "texture coordinate channel");
    return uvs_[channel];
}

void Mesh::SetUvs(int32_t channel, std::span<const Vector2> uvs) {
    RequireIndex(channel, kUvChannels, "texture coordinate channel");
    SetChannel(uvs_[channel], uvs);
}

const std::vector<int32_t>& Mesh::triangles(int32_t subMesh) const {
    RequireIndex(subMesh, subMeshCount(), "sub-mesh");
    return subMeshes_[subMesh].indices;
}

void Mesh::SetTriangles(std::span<const int32_t> indices, int32_t subMesh) {
    // The limit is one above the count, so that the index just past the last gets through. The new
    // sub-mesh is added only after all checks, so a refused call leaves none behind.
    RequireIndex(subMesh, subMeshCount() + 1, "sub-mesh");
    if (indices.size() % 3 != 0) {
        throw ArgumentError(fmt::format("{} indices do not make whole triangles", indices.size()));
    }
    for (const int32_t index : indices) RequireIndex(index, vertexCount(), "vertex");

    if (subMesh == subMeshCount()) subMeshes_.emplace_back();
    Assign(subMeshes_[subMesh].indices, indices);
    RecomputeBounds();
    changed_ = true;
}

void Mesh::RecomputeNormals() {
    normals_.assign(vertices_.size(), Vector3::kZero);
    ForEachTriangle([&](int32_t a, int32_t b, int32_t c) {
        // Left at its full length, which is twice the triangle's area, so that larger triangles
        // weigh more in the sum.
        const Vector3 facing = Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        for (const int32_t corner : {a, b, c}) normals_[corner] += facing;
    });
    for (Vector3& normal : normals_) normal = DirectionOf(normal);
    changed_ = true;
}

void Mesh::RecomputeTangents() {
    // Cleared before the early return, so that old tangents do not outlive the normals or
    // coordinates they came from.
    tangents_.clear();
    changed_ = true;
    const std::vector<Vector2>& uv = uvs_[0];
    if (normals_.empty() || uv.empty()) return;

    std::vector<Vector3> alongU(vertices_.size()), alongV(vertices_.size());
    ForEachTriangle([&](int32_t a, int32_t b, int32_t c) {
        const Vector3 edge1 = vertices_[b] - vertices_[a], edge2 = vertices_[c] - vertices_[a];
        const Vector2 step1 = uv[b] - uv[a], step2 = uv[c] - uv[a];
        // Solves edge = step.x * U + step.y * V for both edges. With steps (1, 0) and (0, 1) the
        // area is 1, U is `edge1` and V is `edge2`. An area of 0 means that the coordinates span
        // no surface, and dividing by it would spoil the sums of all three corners.
        const float area = step1.x * step2.y - step2.x * step1.y;
        if (area == 0) return;
        for (const int32_t corner : {a, b, c}) {
            alongU[corner] += (edge1 * step2.y - edge2 * step1.y) / area;
            alongV[corner] += (edge2 * step1.x - edge1 * step2.x) / area;
        }
    });
    for (size_t i = 0; i < vertices_.size(); ++i) tangents_.push_back(TangentFrom(normals_[i], alongU[i], alongV[i]));
}

Geometry Mesh::geometry(int32_t subMesh) const {
    // Checks the sub-mesh first, so a bad index throws while `changed_` is still raised.
    const std::vector<int32_t>& indices = triangles(subMesh);
    if (std::exchange(changed_, false)) Interleave();
    // No index is negative, and an integer may be read through its unsigned twin.
    const std::span unsignedIndices(reinterpret_cast<const uint32_t*>(indices.data()), indices.size());
    return {drawnVertices_, drawnExtras_, unsignedIndices, subMeshes_[subMesh].revision};
}

void Mesh::Interleave() const {
    const bool hasExtras =
        !(normals_.empty() && tangents_.empty() && uvs_[1].empty() && uvs_[2].empty() && uvs_[3].empty());
    drawnVertices_.clear();
    drawnExtras_.clear();
    for (size_t i = 0; i < vertices_.size(); ++i) {
        drawnVertices_.push_back({vertices_[i], Color32(ValueOr(colors_, i, Color::kWhite)), ValueOr(uvs_[0], i)});
        if (!hasExtras) continue;
        const auto uv = [&](int channel) { return Vector4(Vector3(ValueOr(uvs_[channel], i))); };
        drawnExtras_.push_back({{}, uv(1), uv(2), uv(3), ValueOr(normals_, i), ValueOr(tangents_, i)});
    }
    // The vertices are shared and `changed_` does not tell what changed, so each sub-mesh takes a
    // new revision, even if only another one's triangles were set.
    for (const SubMesh& subMesh : subMeshes_) subMesh.revision = Geometry::NewRevision();
}

}  // namespace platform
