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
    vertices_.clear();
    extras_.clear();
    indices_.clear();
    highestIndex_ = -1;
}

void VertexStream::Assign(const Geometry& geometry) {
    if (std::ssize(geometry.vertices) > kMaxVertices) ThrowFull();
    vertices_.assign(geometry.vertices.begin(), geometry.vertices.end());
    extras_.assign(geometry.extras.begin(), geometry.extras.end());
    indices_.assign(geometry.indices.begin(), geometry.indices.end());
    highestIndex_ = -1;
}

void VertexStream::AddVertex(Vector3 position, Color32 color, Vector2 uv) {
    RequireRoom(1);
    vertices_.push_back({position, color, uv});
}

void VertexStream::AddVertex(const UiVertex& vertex) {
    AddVertex({}, {}, {});
    SetVertex(vertexCount() - 1, vertex);
}

void VertexStream::AddTriangle(int32_t a, int32_t b, int32_t c) {
    for (const int32_t index : {a, b, c}) {
        if (index < 0 || index >= kMaxVertices) ThrowNoVertex(index, vertexCount());
    }
    highestIndex_ = std::max({highestIndex_, a, b, c});
    for (const int32_t index : {a, b, c}) indices_.push_back(static_cast<uint32_t>(index));
}

void VertexStream::AddQuad(std::span<const UiVertex, 4> corners) {
    RequireRoom(4);
    AddQuadTriangles(vertexCount());
    for (const UiVertex& corner : corners) AddVertex(corner);
}

void VertexStream::AddQuad(std::span<const Vector3, 4> positions, Color32 color, std::span<const Vector2, 4> uvs) {
    RequireRoom(4);
    AddQuadTriangles(vertexCount());
    for (int corner = 0; corner < 4; ++corner) vertices_.push_back({positions[corner], color, uvs[corner]});
}

void VertexStream::AddQuad(Vector2 min, Vector2 max, Color32 color, Vector2 uvMin, Vector2 uvMax) {
    RequireRoom(4);
    AddQuadTriangles(vertexCount());
    vertices_.push_back({{min.x, min.y, 0}, color, uvMin});
    vertices_.push_back({{min.x, max.y, 0}, color, {uvMin.x, uvMax.y}});
    vertices_.push_back({{max.x, max.y, 0}, color, uvMax});
    vertices_.push_back({{max.x, min.y, 0}, color, {uvMax.x, uvMin.y}});
}

UiVertex VertexStream::GetVertex(int32_t index) const {
    RequireVertex(index);
    const Vertex& basic = vertices_[index];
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
    vertices_[index] = {vertex.position, vertex.color, vertex.uv0.xy()};
    const VertexExtra extra{
        {vertex.uv0.z, vertex.uv0.w}, vertex.uv1, vertex.uv2, vertex.uv3, vertex.normal, vertex.tangent};
    if (static_cast<size_t>(index) >= extras_.size()) {
        if (extra == VertexExtra()) return;
        extras_.resize(index + 1);
    }
    extras_[index] = extra;
}

void VertexStream::Validate() const {
    if (highestIndex_ >= 0) RequireVertex(highestIndex_);
}

void VertexStream::RequireRoom(int32_t count) const {
    if (vertexCount() + count > kMaxVertices) ThrowFull();
}

void VertexStream::RequireVertex(int32_t index) const {
    if (index < 0 || index >= vertexCount()) ThrowNoVertex(index, vertexCount());
}

void VertexStream::AddQuadTriangles(int32_t first) {
    for (const int32_t corner : {0, 1, 2, 2, 3, 0}) indices_.push_back(static_cast<uint32_t>(first + corner));
}

}  // namespace platform
