#pragma once

#include <string>
#include <vector>

#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/texture.h"
#include "platform/scene/component.h"

namespace shell {

using namespace platform;

/// Data that the terrain tool leaves in scenes; the game's code reads it. Main thread only.

/// Marks an object whose mesh lies elsewhere, by name.
class R7NNoMeshParentMapOBJMark final : public Component {
public:
    std::string OnlyName;
};

/// One tile of a terrain: where it lies on its map, its brushes and control maps, and its renderer.
class R7NTerrainTileBase final : public Component {
public:
    std::string MapName;
    int32_t PosX = -1;
    int32_t PosY = -1;
    std::vector<Ref<Texture>> Brushs;
    std::vector<Ref<Texture>> Controls;
    std::vector<int32_t> brushIndes;
    Ref<MeshRenderer> MeshR;

    /// Sets "_lightPower" on every shared material of the renderer; nothing without one.
    void RTLPowerChange(float power);
};

/// A terrain's 16 by 16 tiles and what they share.
class R7NTerrainTileMain final : public Component {
public:
    static constexpr size_t kTiles = 256;
    static constexpr size_t kBrushes = 16;

    std::vector<Ref<R7NTerrainTileBase>> tileBs = std::vector<Ref<R7NTerrainTileBase>>(kTiles);
    std::vector<Ref<Texture>> _brushs = std::vector<Ref<Texture>>(kBrushes);
    std::vector<Ref<Texture>> _controls = std::vector<Ref<Texture>>(kBrushes);
    std::vector<int32_t> BrushScales = std::vector<int32_t>(kBrushes, 1);
    Ref<Texture> GrassCfg;
    Ref<Texture> SafeRoof;
    Ref<Texture> Light1;
    Ref<Texture> Light2;
    int32_t waterIdx = 99;
    float _Amplitude = 0;
    float _AngularVelocity = 0;
    float _Speed = 0;
    float _Speed2 = 0;
    float Light_power = 0;
    float Light_speed1 = 0;
    float Light_speed2 = 0;
};

}  // namespace shell
