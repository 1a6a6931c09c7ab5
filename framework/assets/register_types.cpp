/*
 * Creates the module "assets" once and fills it folder by folder; a later call finds the module by
 * name and returns before it registers anything twice.
 */
#include "framework/assets/register_types.h"

#include "framework/runtime/register_types.h"
#include "platform/reflect/module.h"

namespace keln {

void RegisterAssetTypes() {
    if (Module::Find("assets")) return;
    RegisterRuntimeTypes();
    Module& module = Module::Create("assets");
    RegisterCatalogueTypes(module);
    RegisterTreeTypes(module);
    RegisterStartupTypes(module);
    RegisterLuaTypes(module);
    RegisterBridgeTypes(module);
    RegisterDiagnosticsTypes(module);
    RegisterLanguageTypes(module);
}

}  // namespace keln
