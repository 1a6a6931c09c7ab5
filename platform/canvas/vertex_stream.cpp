/*
 * Builds one graphic's mesh in three arrays: basic vertices, extra channels and triangle indices.
 * Vertices and indices grow through `Extend`, which counts what is in use apart from the size of
 * the array. The extras work differently: their size is meaningful, and vertices beyond it read as
 * zeros. Since triangles may come before their vertices, `AddTriangle` only records the highest
 * index, and `Validate` compares it with the final vertex count.
 */
#include "platform/canvas/vertex_stream.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/error.h"

namespace platform {
namespace {

[[noreturn]] void ThrowFull() {
    throw OutOfRangeError(fmt::format("A graphic cannot have more than {} vertices", VertexStream::kMaxVertices));
}

[[noreturn]] void ThrowNoVertex(int32_t index, int32_t count) {
    throw OutOfRangeError(fmt::format("There is no vertex {}: the mesh has {}", index, count));
}

}  // namespace

void VertexStream::Clear() {
    vertexCount_ = 0;
    indexCount_ = 0;
    // Unlike the other two arrays this one is really emptied: its size says which vertices have
    // extras, so old values would otherwise show up on new vertices.
    extras_.clear();
    highestIndex_ = -1;
}

void VertexStream::Assign(const Geometry& geometry) {
    // Checked before anything is changed, so a geometry that is too large leaves the stream as it
    // was.
    if (std::ssize(geometry.vertices) > kMaxVertices) ThrowFull();
    extras_.assign(geometry.extras.begin(), geometry.extras.end());
    vertexCount_ = 0;
    indexCount_ = 0;
    highestIndex_ = -1;
    std::ranges::copy(geometry.vertices, Extend(vertices_, vertexCount_, geometry.vertices.size()));
    std::ranges::copy(geometry.indices, Extend(indices_, indexCount_, geometry.indices.size()));
}

void VertexStream::AddVertex(Vector3 position, Color32 color, Vector2 uv) {
    RequireRoom(1);
    *Extend(vertices_, vertexCount_, 1) = {position, color, uv};
}

void VertexStream::AddVertex(const UiVertex& vertex) {
    // The blank vertex makes the new index valid, so that `SetVertex` accepts it.
    AddVertex({}, {}, {});
    SetVertex(vertexCount() - 1, vertex);
}

// Checks only the fixed range, not the current count. On an empty stream (0, 1, 2) is accepted and
// sets `highestIndex_` to 2; `Validate` then throws until there are three vertices.
void VertexStream::AddTriangle(int32_t a, int32_t b, int32_t c) {
    for (const int32_t index : {a, b, c}) {
        if (index < 0 || index >= kMaxVertices) ThrowNoVertex(index, vertexCount());
    }
    highestIndex_ = std::max({highestIndex_, a, b, c});
    uint32_t* out = Extend(indices_, indexCount_, 3);
    out[0] = static_cast<uint32_t>(a);
    out[1] = static_cast<uint32_t>(b);
    out[2] = static_cast<uint32_t>(c);
}

void VertexStream::AddQuad(std::span<const UiVertex, 4> corners) {
    // Read before `GrowByQuad` raises the count.
    const int32_t first = vertexCount();
    Vertex* out = GrowByQuad();
    for (int corner = 0; corner < 4; ++corner) {
        out[corner] = {corners[corner].position, corners[corner].color, corners[corner].uv0.xy()};
    }
    for (int corner = 0; corner < 4; ++corner) SetExtra(first + corner, corners[corner]);
}

void VertexStream::AddQuad(std::span<const Vector3, 4> positions, Color32 color, std::span<const Vector2, 4> uvs) {
    Vertex* out = GrowByQuad();
    for (int corner = 0; corner < 4; ++corner) out[corner] = {positions[corner], color, uvs[corner]};
}

void VertexStream::AddQuad(Vector2 min, Vector2 max, Color32 color, Vector2 uvMin, Vector2 uvMax) {
    Vertex* out = GrowByQuad();
    out[0] = {{min.x, min.y, 0}, color, uvMin};
    out[1] = {{min.x, max.y, 0}, color, {uvMin.x, uvMax.y}};
    out[2] = {{max.x, max.y, 0}, color, uvMax};
    out[3] = {{max.x, min.y, 0}, color, {uvMax.x, uvMin.y}};
}

UiVertex VertexStream::GetVertex(int32_t index) const {
    RequireVertex(index);
    const Vertex& basic = vertices_[static_cast<size_t>(index)];
    const VertexExtra extra = static_cast<size_t>(index) < extras_.size() ? extras_[index] : VertexExtra();
    return {.position = basic.position,
            .color = basic.color,
            .uv0 = {basic.uv.x, basic.uv.y, extra.uv0zw.x, extra.uv0zw.y},
            .uv1 = extra.uv1,
            .uv2 = extra.uv2,
            .uv3 = extra.uv3,
            .normal = extra.normal,
            .tangent = extra.tangent};
}

void VertexStream::SetVertex(int32_t index, const UiVertex& vertex) {
    RequireVertex(index);
    vertices_[static_cast<size_t>(index)] = {vertex.position, vertex.color, vertex.uv0.xy()};
    SetExtra(index, vertex);
}

// Zeros past the end of `extras_` are not stored, so a plain mesh keeps none. Otherwise the gap is
// filled with default entries: a normal on vertex 5 of a stream without extras makes six. Within
// the array zeros are written too, to replace what was there.
void VertexStream::SetExtra(int32_t index, const UiVertex& vertex) {
    const VertexExtra extra{
        {vertex.uv0.z, vertex.uv0.w}, vertex.uv1, vertex.uv2, vertex.uv3, vertex.normal, vertex.tangent};
    if (static_cast<size_t>(index) >= extras_.size()) {
        if (extra == VertexExtra()) return;
        extras_.resize(index + 1);
    }
    extras_[index] = extra;
}

void VertexStream::Validate() const {
    // One comparison is enough, as `AddTriangle` refuses negative indices. At -1 it was given no
    // triangle, and there is nothing to check.
    if (highestIndex_ >= 0) RequireVertex(highestIndex_);
}

void VertexStream::RequireRoom(int32_t count) const {
    if (vertexCount() + count > kMaxVertices) ThrowFull();
}

void VertexStream::RequireVertex(int32_t index) const {
    if (index < 0 || index >= vertexCount()) ThrowNoVertex(index, vertexCount());
}

// The room is checked first, so a throw adds neither indices nor vertices. With 8 vertices present
// the indices are 8, 9, 10, 10, 11, 8. They need no part in `highestIndex_`, since their vertices
// are added right here.
Vertex* VertexStream::GrowByQuad() {
    RequireRoom(4);
    const auto first = static_cast<uint32_t>(vertexCount_);
    uint32_t* triangles = Extend(indices_, indexCount_, 6);
    for (const uint32_t corner : {0u, 1u, 2u, 2u, 3u, 0u}) *triangles++ = first + corner;
    return Extend(vertices_, vertexCount_, 4);
}

template <class T>
T* VertexStream::Extend(std::vector<T>& items, size_t& count, size_t more) {
    // The array only grows, and doubles when it does: what it holds past `count` is room, and its contents do not
    // matter.
    if (count + more > items.size()) items.resize(std::max(items.size() * 2, count + more));
    // Taken after the resize, which may move the array.
    T* const at = items.data() + count;
    count += more;
    return at;
}

}  // namespace platform
