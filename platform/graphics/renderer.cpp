/*
 * Keeps the list of enabled renderers, picks from it those a camera sees, and turns each into draw
 * items, one for each sub-mesh that has a material. Each renderer remembers its place in the list,
 * so disabling only blanks that place, and the gaps are closed later, when a camera looks or the
 * list is full. It also swaps shared materials for private copies on request.
 */
#include "platform/graphics/renderer.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform {
namespace {

/// In the order in which they were enabled. One that leaves makes a gap, until `CloseGaps`.
std::vector<Renderer*>& Enabled() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

std::vector<Ref<Texture>>& Lightmaps::list() {
    static std::vector<Ref<Texture>> textures;
    return textures;
}

void Renderer::setSharedMaterial(Ref<Material> material) {
    if (sharedMaterials.empty()) sharedMaterials.emplace_back();
    sharedMaterials.front() = material;
}

Ref<Material> Renderer::material() { return sharedMaterials.empty() ? nullptr : Own(sharedMaterials.front()); }

std::vector<Ref<Material>> Renderer::materials() {
    // By reference, so that the copies land in `sharedMaterials` itself.
    for (Ref<Material>& place : sharedMaterials) Own(place);
    return sharedMaterials;
}

Ref<Material> Renderer::Own(Ref<Material>& place) {
    if (!place) return {};
    std::erase_if(materialCopies_, [](const auto& copy) { return !copy || !copy->material; });
    for (const auto& copy : materialCopies_) {
        // A clone shares these records, but `madeFor` still names the renderer it was cloned from,
        // so the clone goes on to make a copy of its own.
        if (copy->material == place && copy->madeFor == this) return place;
    }
    place = Create<Material>(place);
    place->setName(place->name() + " (Instance)");
    MaterialCopy& copy = *materialCopies_.emplace_back(std::make_shared<MaterialCopy>());
    copy.madeFor = this;
    return copy.material = place;
}

void Renderer::OnEnable() {
    // Where no camera draws, nothing else would close them. Doubling the room keeps enabling many renderers linear.
    if (Enabled().size() == Enabled().capacity()) {
        CloseGaps();
        // Counts what is left after closing: with 60 of 64 places still in use this makes room for
        // 120, while with 10 the room stays at 64.
        Enabled().reserve(2 * Enabled().size());
    }
    // Taken after the gaps are closed, since closing them moves renderers.
    placeAmongEnabled_ = Enabled().size();
    Enabled().push_back(this);
}

void Renderer::OnDisable() { Enabled()[placeAmongEnabled_] = nullptr; }

void Renderer::CloseGaps() {
    if (std::erase(Enabled(), nullptr) == 0) return;
    for (size_t place = 0; place < Enabled().size(); ++place) Enabled()[place]->placeAmongEnabled_ = place;
}

void Renderer::FindSeenBy(const Camera& camera, std::vector<Ref<Renderer>>& seen) {
    // The loop below follows every pointer in the list, so no gap may be left.
    CloseGaps();
    const std::array<Plane, 6> frustum = camera.frustumPlanes();
    seen.clear();
    for (Renderer* renderer : Enabled()) {
        if (renderer->shadowCasting == ShadowCasting::ShadowsOnly || !camera.SeesLayer(renderer->host().layer))
            continue;
        if (ReachesInside(frustum, renderer->bounds())) seen.emplace_back(renderer);
    }
}

void Renderer::AnnounceRender(Ref<Camera> camera) {
    // By index, and asking for the list each time: a listener may add and remove components.
    for (size_t i = 0; i < host().components().size() && camera && isActiveAndEnabled(); ++i) {
        Component* component = host().components()[i];
        auto* listener = dynamic_cast<IBeforeRender*>(component);
        const auto* behaviour = listener ? dynamic_cast<Behaviour*>(component) : nullptr;
        if (behaviour && behaviour->isActiveAndEnabled())
            Log::Guard(component, [&] { listener->OnBeforeRender(camera); });
    }
}

void Renderer::Draw(const Camera& camera, DrawList& list) {
    const Vector3 offset = bounds().center - camera.transform()->position();
    const float distance = camera.orthographic ? Dot(offset, camera.transform()->forward()) : offset.magnitude();
    const PropertyBlock* overrides = Overrides();
    // Three sub-meshes with two materials draw the first two; materials beyond the last sub-mesh
    // are not used.
    const int32_t count = std::min(subMeshCount(), static_cast<int32_t>(sharedMaterials.size()));
    for (int32_t subMesh = 0; subMesh < count; ++subMesh) {
        const Ref<Material> material = sharedMaterials[subMesh];
        if (!material) continue;
        DrawItem item = SubMeshItem(subMesh, camera);
        item.state.material = material;
        item.state.overrides = overrides;
        list.BeginGroup({.sortingOrder = sortingOrder, .renderQueue = material->renderQueue(), .distance = distance});
        list.Add(item);
    }
}

const PropertyBlock* Renderer::Overrides() {
    const std::vector<Ref<Texture>>& lightmaps = Lightmaps::list();
    // An index of -1 becomes the largest size_t, so this one test also covers having no lightmap.
    if (static_cast<size_t>(lightmapIndex) >= lightmaps.size())
        return propertyBlock.isEmpty() ? nullptr : &propertyBlock;
    static const PropertyId kTexture("_Lightmap"), kScaleOffset("_LightmapScaleOffset");
    litProperties_ = propertyBlock;
    // Set after the copy, so the lightmap wins over values of the same names in `propertyBlock`.
    litProperties_.SetTexture(kTexture, lightmaps[lightmapIndex]);
    litProperties_.SetVector(kScaleOffset, lightmapScaleOffset);
    return &litProperties_;
}

}  // namespace platform
