#pragma once

#include <span>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/math/rect.h"

namespace platform {

/// One vertex of a graphic, with every channel.
struct UiVertex {
    Vector3 position;
    Color32 color{255, 255, 255, 255};
    Vector4 uv0;
    Vector4 uv1;
    Vector4 uv2;
    Vector4 uv3;
    Vector3 normal;
    Vector4 tangent;

    bool operator==(const UiVertex&) const = default;
};

/// The mesh of one graphic: vertices in its own space, and triangles. A plain value that keeps its memory when cleared.
///
/// Going past `kMaxVertices`, or naming a vertex that is not there, throws `OutOfRangeError`. A triangle may be added
/// before its vertices; `Validate` judges the finished mesh.
class VertexStream {
public:
    static constexpr int32_t kMaxVertices = 65000;

    void Clear();
    void Assign(const Geometry& geometry);
    int32_t vertexCount() const { return static_cast<int32_t>(vertexCount_); }
    int32_t indexCount() const { return static_cast<int32_t>(indexCount_); }

    /// The other channels are zero.
    void AddVertex(Vector3 position, Color32 color, Vector2 uv);
    void AddVertex(const UiVertex& vertex);
    void AddTriangle(int32_t a, int32_t b, int32_t c);

    /// Each adds four vertices, and the triangles (0, 1, 2) and (2, 3, 0) counted from the first of them.
    void AddQuad(std::span<const UiVertex, 4> corners);
    void AddQuad(std::span<const Vector3, 4> positions, Color32 color, std::span<const Vector2, 4> uvs);
    /// Lower left, upper left, upper right, lower right.
    void AddQuad(Vector2 min, Vector2 max, Color32 color, Vector2 uvMin, Vector2 uvMax);

    UiVertex GetVertex(int32_t index) const;
    void SetVertex(int32_t index, const UiVertex& vertex);

    /// Throws when a triangle names a vertex that is not there.
    void Validate() const;

    std::span<const Vertex> vertices() const { return {vertices_.data(), vertexCount_}; }
    /// May be shorter than `vertices`: the vertices past its end have zeros.
    std::span<const VertexExtra> extras() const { return extras_; }
    std::span<const uint32_t> indices() const { return {indices_.data(), indexCount_}; }

private:
    void RequireRoom(int32_t count) const;
    void RequireVertex(int32_t index) const;
    /// Adds a quad's triangles and room for its four vertices, which it returns: valid only until the stream next
    /// grows.
    Vertex* GrowByQuad();
    /// Room for `more` items at the end of the first `count`, which grows by as many: valid until the next growth.
    template <class T>
    static T* Extend(std::vector<T>& items, size_t& count, size_t more);
    void SetExtra(int32_t index, const UiVertex& vertex);

    /// The first `vertexCount_` and `indexCount_` are the mesh; the rest is room kept from earlier meshes, so that
    /// adding to a warm stream neither allocates nor clears memory.
    std::vector<Vertex> vertices_;
    size_t vertexCount_ = 0;
    std::vector<VertexExtra> extras_;
    std::vector<uint32_t> indices_;
    size_t indexCount_ = 0;
    /// The highest that `AddTriangle` was given.
    int32_t highestIndex_ = -1;
};

}  // namespace platform
