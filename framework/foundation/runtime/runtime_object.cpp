/*
 * Keeps one set of materials, which `GetMaterials` and `CreateMaterial` fill through `Add` and
 * `Destory` swaps for an empty one before destroying what it held.
 */
#include "framework/foundation/runtime/runtime_object.h"

#include <unordered_set>
#include <utility>

namespace keln::RuntimeObject {
namespace {

std::unordered_set<Ref<Material>>& materials() {
    static std::unordered_set<Ref<Material>> registered;
    return registered;
}

}  // namespace

std::vector<Ref<Material>> GetMaterials(Ref<Renderer> renderer) {
    std::vector<Ref<Material>> own = renderer->materials();
    for (const Ref<Material>& material : own) Add(material);
    return own;
}

void Add(Ref<Material> m) {
    // Null is ignored, and the set keeps a repeated material once, so it is destroyed once.
    if (m) materials().insert(m);
}

Ref<Material> CreateMaterial(Ref<Material> source) {
    const Ref<Material> copy = Create<Material>(source);
    Add(copy);
    return copy;
}

void Destory() {
    // Taken first: destruction may reach code that registers materials.
    const std::unordered_set<Ref<Material>> registered = std::exchange(materials(), {});
    for (const Ref<Material>& material : registered) DestroyImmediate(material);
}

}  // namespace keln::RuntimeObject
