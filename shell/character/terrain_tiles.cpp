/*
 * Hands a light power to the tile's shared materials, so whatever else draws with those materials
 * changes too.
 */
#include "shell/character/terrain_tiles.h"

#include "platform/graphics/material.h"

namespace shell {

void R7NTerrainTileBase::RTLPowerChange(float power) {
    if (!MeshR) return;
    static const PropertyId lightPower("_lightPower");
    for (const Ref<Material>& material : MeshR->sharedMaterials) {
        if (material) material->SetFloat(lightPower, power);
    }
}

}  // namespace shell
