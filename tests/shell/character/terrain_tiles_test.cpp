/*
 * Changes the light power of a terrain tile and reads it back from the shared materials of its
 * renderer, then checks the initial values of a main tile component on the same object.
 */
#include "shell/character/terrain_tiles.h"

#include <gtest/gtest.h>

#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/material.h"
#include "shell/register_types.h"
#include "tests/support/driven_frames.h"

namespace {

using namespace platform;
using shell::R7NTerrainTileBase;

TEST(TerrainTiles, LightPowerReachesEverySharedMaterialAndATileWithoutRendererIsLeftAlone) {
    support::StartDrivenPlatform();
    keln::RegisterShellTypes();
    const Ref<SceneObject> tile = SceneObject::Create("Tile");
    const Ref<R7NTerrainTileBase> base = tile->AddComponent<R7NTerrainTileBase>();
    EXPECT_EQ(base->PosX, -1);
    // MeshR is not set yet, so this call has no materials to reach and must return quietly.
    base->RTLPowerChange(2);
    base->MeshR = tile->AddComponent<MeshRenderer>();
    const Ref<Material> first = Create<Material>(Shader::Find(BuiltInShaders::kUnlit));
    const Ref<Material> second = Create<Material>(Shader::Find(BuiltInShaders::kUnlit));
    // The empty slot lies between the two materials, so the second is reached only if the change
    // skips it and goes on.
    base->MeshR->sharedMaterials = {first, nullptr, second};
    base->RTLPowerChange(0.75f);
    EXPECT_FLOAT_EQ(first->GetFloat("_lightPower"), 0.75f);
    EXPECT_FLOAT_EQ(second->GetFloat("_lightPower"), 0.75f);

    const Ref<shell::R7NTerrainTileMain> main = tile->AddComponent<shell::R7NTerrainTileMain>();
    EXPECT_EQ(main->tileBs.size(), 256u);
    EXPECT_EQ(main->BrushScales, std::vector<int32_t>(16, 1));
    EXPECT_EQ(main->waterIdx, 99);
}

}  // namespace
