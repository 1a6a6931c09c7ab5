#pragma once

#include <optional>

#include "native/navigation/mesh/nav_mesh_data.h"

namespace tarnvek::Nav {

/// Where a circle ends up that is swept `length` along `direction` and slides along the walls that it meets. Nothing
/// when the first wall is too square to slide along, or no triangle is near. Any thread.
std::optional<NVec> Push(const NavMeshData& mesh, const NVec& origin, const NVec& direction, double radius,
                         double length);

}  // namespace tarnvek::Nav
