/*
 * Builds flat grids of cells as vertices, texture coordinates and triangle indices. `Generate`
 * fills a mesh with a grid in the ground plane, and `Generator` writes one in the x, y plane to
 * the caller's lists. Both lay out their vertices row by row with one more per row than there are
 * cells, the order on which the shared index writer relies.
 */
#include "framework/foundation/math/quad_generator.h"

#include <fmt/format.h>

#include "framework/foundation/containers/list_pool.h"
#include "platform/core/error.h"
#include "platform/graphics/mesh.h"

namespace keln::QuadGenerator {
namespace {

/// Bounded so that every index, and every count of indices, fits an int32.
constexpr int64_t kMostVertices = int64_t{1} << 24;

// Multiplied in 64 bits, so huge sizes are refused instead of wrapping. 4095 by 4095 cells need
// exactly 2^24 vertices and pass; one more column throws. The int32 arithmetic in `WriteCells`
// relies on this check having run.
void RequireGrid(int32_t columns, int32_t rows) {
    if (columns < 1 || rows < 1 || (int64_t{columns} + 1) * (int64_t{rows} + 1) > kMostVertices) {
        throw OutOfRangeError(fmt::format("A grid of {} by {} cells cannot be made.", columns, rows));
    }
}

/// The six indices of each cell, written from position 0 of `indices`, which must hold them all.
void WriteCells(std::vector<int32_t>& indices, int32_t columns, int32_t rows) {
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            // `b` starts the cell on its own row and `t` on the next. With 2 columns, the first
            // cell of row 1 has b = 3 and t = 6 and writes 3, 6, 7, 7, 4, 3 from entry 12: two
            // clockwise triangles, seen with columns to the right and rows up.
            const int32_t b = i * (columns + 1) + j;
            const int32_t t = (i + 1) * (columns + 1) + j;
            const auto at = static_cast<size_t>(i * columns + j) * 6;
            const int32_t cell[] = {b, t, t + 1, t + 1, b + 1, b};
            std::copy(std::begin(cell), std::end(cell), indices.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
}

}  // namespace

Ref<Mesh> Generate(float width, float height, int32_t segX, int32_t segY, float uvBias) {
    // Checked here as well, so a bad size throws before a mesh is created.
    RequireGrid(segX, segY);
    return Generate(Create<Mesh>(), width, height, segX, segY, uvBias);
}

Ref<Mesh> Generate(Ref<Mesh> mesh, float width, float height, int32_t segX, int32_t segY, float uvBias) {
    // Comes before anything touches `mesh`, which keeps its content when the size is refused.
    RequireGrid(segX, segY);
    RecycleListVO<Vector3> positions;
    RecycleListVO<Vector2> coordinates;
    const auto columns = static_cast<float>(segX);
    const auto rows = static_cast<float>(segY);
    for (int32_t i = 0; i <= segY; ++i) {
        for (int32_t j = 0; j <= segX; ++j) {
            positions.list().emplace_back(width / columns * static_cast<float>(j), 0,
                                          height / rows * static_cast<float>(i));
            // Runs from `uvBias` to 1 − `uvBias`: with 2 columns and a bias of 0.1 the values are
            // 0.1, 0.5 and 0.9.
            coordinates.list().emplace_back((1 - 2 * uvBias) / columns * static_cast<float>(j) + uvBias,
                                            (1 - 2 * uvBias) / rows * static_cast<float>(i) + uvBias);
        }
    }
    std::vector<int32_t> indices(static_cast<size_t>(segX) * static_cast<size_t>(segY) * 6);
    WriteCells(indices, segX, segY);
    mesh->Clear();
    // The vertices go in before the triangles that refer to them by index.
    mesh->SetVertices(positions.list());
    mesh->SetUvs(0, coordinates.list());
    mesh->SetTriangles(indices, 0);
    mesh->RecomputeNormals();
    mesh->RecomputeBounds();
    mesh->RecomputeTangents();
    return mesh;
}

// `position` and `uv` each hold two opposite corners, (x, y) and (z, w). With x = 10, z = 30 and 2
// columns the vertices stand at 10, 20 and 30; the texture range is drawn in by `uvbias` at both
// ends.
void Generator(Vector4 position, Vector4 uv, std::vector<Vector3>& poses, std::vector<Vector2>& uvs,
               std::vector<int32_t>& indics, int32_t segX, int32_t segY, float uvbias) {
    RequireGrid(segX, segY);
    const auto columns = static_cast<float>(segX);
    const auto rows = static_cast<float>(segY);
    for (int32_t i = 0; i <= segY; ++i) {
        for (int32_t j = 0; j <= segX; ++j) {
            const auto column = static_cast<float>(j);
            const auto row = static_cast<float>(i);
            poses.emplace_back(position.x + (position.z - position.x) / columns * column,
                               position.y + (position.w - position.y) / rows * row, 0);
            uvs.emplace_back(uv.x + uvbias + (uv.z - uv.x - 2 * uvbias) / columns * column,
                             uv.y + uvbias + (uv.w - uv.y - 2 * uvbias) / rows * row);
        }
    }
    indics.insert(indics.end(), static_cast<size_t>(segX) * static_cast<size_t>(segY) * 6, 0);
    WriteCells(indics, segX, segY);
}

}  // namespace keln::QuadGenerator
