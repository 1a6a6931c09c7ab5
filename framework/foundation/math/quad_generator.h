#pragma once

#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/core/ref.h"
#include "platform/math/vector.h"

namespace platform {
class Mesh;
}

namespace keln {

/// Rectangular grid meshes. Main thread, as meshes are; `Generator` alone runs anywhere.
///
/// `uvBias` insets the texture coordinates from each edge. A count below 1, or a grid of more than 2^24 vertices,
/// throws `OutOfRangeError`.
namespace QuadGenerator {

/// A new mesh, filled as below.
Ref<Mesh> Generate(float width, float height, int32_t segX, int32_t segY, float uvBias);
/// Replaces the contents of `mesh` with a grid of segX by segY cells over width × height in the ground plane,
/// from the origin toward +x and +z.
Ref<Mesh> Generate(Ref<Mesh> mesh, float width, float height, int32_t segX, int32_t segY, float uvBias);
/// Appends a grid in the x-y plane. `position` and `uv` are (x-min, y-min, x-max, y-max); the grid has `segX`
/// columns and `segY` rows. Indices count from 0, so the lists should come in empty.
void Generator(Vector4 position, Vector4 uv, std::vector<Vector3>& poses, std::vector<Vector2>& uvs,
               std::vector<int32_t>& indics, int32_t segX, int32_t segY, float uvbias);

}  // namespace QuadGenerator
}  // namespace keln
