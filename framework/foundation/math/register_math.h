#pragma once

// The math folder's registration, one file for each idea.

#include <vector>

#include "framework/foundation/vocabulary.h"

namespace platform {
class Module;
}

namespace keln::math_registration {

template <class T>
using List = const std::vector<T>&;

/// Vectors, float helpers, lines, rectangles, boxes, matrices, projections and hit shapes.
void RegisterGeometry(Module& module);
/// Triangulation, polygon unions and tests, outlines and quad grids.
void RegisterPolygons(Module& module);
/// Colours and palettes, shader-property ids, material and renderer helpers, the texture copier and animator ids.
void RegisterRendering(Module& module);

}  // namespace keln::math_registration
