/*
 * Collects vertex data in five pooled lists that are borrowed at construction and returned by
 * `Dispose`. Between them, a user clears the stream, appends, rolls back to a mark if an append
 * fails, and copies the result into a mesh.
 */
#include "framework/ui/scene/scene_vertex_helper.h"

#include "framework/foundation/containers/list_pool.h"

namespace keln {

SceneVertexHelper::SceneVertexHelper()
    : _positions(ListPool<Vector3>::Get()),
      _uv(ListPool<Vector2>::Get()),
      _uv2(ListPool<Vector2>::Get()),
      _indics(ListPool<int32_t>::Get()),
      _colors(ListPool<Vector4>::Get()) {}

void SceneVertexHelper::Clear() {
    for (auto* list : {&_uv, &_uv2}) {
        if (*list) (*list)->clear();
    }
    if (_positions) _positions->clear();
    if (_indics) _indics->clear();
    if (_colors) _colors->clear();
}

SceneVertexHelper::Mark SceneVertexHelper::mark() const {
    // The lists are taken and returned together, so `_positions` stands for all five.
    if (!_positions) return {};
    return {_positions->size(), _uv->size(), _uv2->size(), _indics->size(), _colors->size()};
}

// The minimum makes this shrink only: a mark of 8 on a list of 5 leaves 5 and adds no blank
// entries.
void SceneVertexHelper::RollBack(const Mark& mark) {
    if (!_positions) return;
    _positions->resize(std::min(mark.positions, _positions->size()));
    _uv->resize(std::min(mark.uv, _uv->size()));
    _uv2->resize(std::min(mark.uv2, _uv2->size()));
    _indics->resize(std::min(mark.indices, _indics->size()));
    _colors->resize(std::min(mark.colors, _colors->size()));
}

void SceneVertexHelper::AddToMesh(Mesh& mesh) const {
    // Cleared even after `Dispose`, which then leaves the mesh empty.
    mesh.Clear();
    if (!_positions) return;
    mesh.SetVertices(*_positions);
    mesh.SetUvs(0, *_uv);
    mesh.SetUvs(1, *_uv2);
    std::vector<Color> colors;
    colors.reserve(_colors->size());
    for (const Vector4& color : *_colors) colors.emplace_back(color);
    mesh.SetColors(colors);
    mesh.SetTriangles(*_indics, 0);
}

void SceneVertexHelper::Dispose() {
    // Each member is null before its list goes back, so no later call can touch a list that
    // another borrower holds.
    ListPool<Vector3>::Release(std::exchange(_positions, nullptr));
    ListPool<Vector2>::Release(std::exchange(_uv, nullptr));
    ListPool<Vector2>::Release(std::exchange(_uv2, nullptr));
    ListPool<int32_t>::Release(std::exchange(_indics, nullptr));
    ListPool<Vector4>::Release(std::exchange(_colors, nullptr));
}

}  // namespace keln
