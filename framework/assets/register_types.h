#pragma once

#include "framework/foundation/vocabulary.h"

namespace platform {
class Module;
}

namespace keln {

/// Registers the module "assets", after the runtime host's. Further calls do nothing.
void RegisterAssetTypes();

/// One for each folder, in its register_types.cpp.
void RegisterCatalogueTypes(Module& module);
void RegisterTreeTypes(Module& module);
void RegisterStartupTypes(Module& module);
void RegisterLuaTypes(Module& module);
void RegisterBridgeTypes(Module& module);
void RegisterDiagnosticsTypes(Module& module);
void RegisterLanguageTypes(Module& module);

}  // namespace keln
