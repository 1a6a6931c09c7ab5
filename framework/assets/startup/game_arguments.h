#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/assets/catalogue/asset_type.h"
#include "framework/assets/lua/lua_manager.h"
#include "framework/assets/startup/break_step.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace keln {

/// How the hot-update code loads animations.
enum class AssetLoadMethod : int32_t { Load = 0, Read = 1 };

/// The start-up arguments that the first scene sets on its start-up component. Start-up reads `androidPackage`,
/// `entryLog`, `assetLog`, `configURIs`, `uriIndex`, `assemblies`, `activity` and `root`; the hot-update entry
/// receives the whole record. A plain value, main thread.
struct GameArguments {
    static constexpr std::string_view NONE_CONFIG_URI = "__none_config_uri__";

    std::string androidPackage;
    EntryLogPolicy entryLog = static_cast<EntryLogPolicy>(0);
    /// Asset-load log flags: OutputLog 1, OutputFile 2, PrintSceneTransfer 4.
    int32_t assetLog = 0;
    AssetReadMode readMode = AssetReadMode::AssetDataBase;
    ServerMode serverMode = ServerMode::Standalone;
    /// Binding flags: Tree 1, Machine 2, Property 4, Lua 8.
    int32_t bindMethod = 0;
    AssetLoadMethod animLoadMethod = AssetLoadMethod::Load;
    bool bindAsync = false;
    bool pcDebuging = false;
    bool forceNoNewwork = false;
    /// The scene's layer setting component, carried for the hot-update code.
    Ref<Component> layerSetting;
    /// Candidate configuration-page addresses, and the index of the one to use.
    std::vector<std::string> configURIs;
    int32_t uriIndex = 0;
    /// The code modules to load, in load order.
    std::vector<std::string> assemblies;
    /// The entry type in the module "hotfix".
    std::string activity = "main.GameActivity";
    std::string configData;
    /// The start-up component's own object, set when it wakes.
    Ref<SceneObject> root;
    std::string entrance;

    /// The entry of `configURIs` at `uriIndex`, or `NONE_CONFIG_URI` when the index is outside the list.
    std::string GetConfigURL() const;
};

}  // namespace keln
