#pragma once

#include <memory>
#include <span>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/graphics/mesh.h"

namespace keln {

/// The vertex stream of a scene canvas: positions, two sets of texture coordinates, colours and triangles, in lists
/// taken from the list pools when it is made and given back by `Dispose`. Main thread only.
class SceneVertexHelper {
public:
    SceneVertexHelper();
    /// A copy starts empty, with lists of its own.
    SceneVertexHelper(const SceneVertexHelper&) : SceneVertexHelper() {}
    SceneVertexHelper& operator=(const SceneVertexHelper&) { return *this; }
    ~SceneVertexHelper() { Dispose(); }

    int32_t numVertics() const { return _positions ? static_cast<int32_t>(_positions->size()) : 0; }

    void AddPosition(std::span<const Vector3> positions) { Append(_positions, positions); }
    void AddUVs(std::span<const Vector2> uvs) { Append(_uv, uvs); }
    void AddUVs2(std::span<const Vector2> uvs) { Append(_uv2, uvs); }
    void AddColors(std::span<const Vector4> colors) { Append(_colors, colors); }
    void AddTriangle(std::span<const int32_t> indices) { Append(_indics, indices); }
    void Clear();

    /// The lengths of the lists, to go back to when a graphic fails half-way.
    struct Mark {
        size_t positions, uv, uv2, indices, colors;
    };
    Mark mark() const;
    void RollBack(const Mark& mark);

    /// Clears the mesh, then gives it the vertices, both coordinate sets, the colours and the triangles of sub-mesh 0.
    void AddToMesh(Mesh& mesh) const;
    /// Gives the lists back. Adding afterwards does nothing.
    void Dispose();

    const std::vector<Vector3>& positions() const { return *_positions; }
    const std::vector<Vector2>& uv() const { return *_uv; }
    const std::vector<Vector2>& uv2() const { return *_uv2; }
    const std::vector<Vector4>& colors() const { return *_colors; }
    const std::vector<int32_t>& indices() const { return *_indics; }

private:
    template <class T>
    static void Append(const std::shared_ptr<std::vector<T>>& list, std::span<const T> items) {
        if (list) list->insert(list->end(), items.begin(), items.end());
    }

    std::shared_ptr<std::vector<Vector3>> _positions;
    std::shared_ptr<std::vector<Vector2>> _uv;
    std::shared_ptr<std::vector<Vector2>> _uv2;
    std::shared_ptr<std::vector<int32_t>> _indics;
    std::shared_ptr<std::vector<Vector4>> _colors;
};

}  // namespace keln
