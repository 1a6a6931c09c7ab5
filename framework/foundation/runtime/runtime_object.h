#pragma once

#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/graphics/material.h"
#include "platform/graphics/renderer.h"

namespace keln {

/// The materials made while the game runs, so that they can all be destroyed in one call. Main thread only.
namespace RuntimeObject {

/// The renderer's own copies of its materials, each registered.
std::vector<Ref<Material>> GetMaterials(Ref<Renderer> renderer);
/// Registers a material once.
void Add(Ref<Material> m);
/// A registered copy.
Ref<Material> CreateMaterial(Ref<Material> source);
/// Destroys every registered material that still exists, at once, and forgets them all.
void Destory();

}  // namespace RuntimeObject
}  // namespace keln
