#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "native/navigation/geometry/nvec.h"

namespace tarnvek {

/// Ground heights on a square grid from the origin, finer than the triangles. The byte 0 means "no height here"; a
/// scene without a height map has one with no cells.
struct HeightMap {
    bool empty() const { return heights.empty(); }

    /// Interpolated between the four corners of the cell under `p`.
    std::optional<double> Height(const NVec& p) const;

    /// `p` at the map's height where it has one.
    NVec Sample(const NVec& p) const { return {p.x, Height(p).value_or(p.y), p.z, p.t}; }

    /// Straight up where the map cannot tell.
    NVec Normal(const NVec& p) const;

    int32_t hcols = 0, hrows = 0;
    /// The height of the byte 255.
    double hscale = 0;
    /// The edge length of a cell.
    double hsize = 0;
    /// Row by row.
    std::vector<uint8_t> heights;
};

}  // namespace tarnvek
