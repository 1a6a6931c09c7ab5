/*
 * Builds the "entity" reflection module folder by folder; finding the module by name is what turns
 * a repeated call into a no-op.
 */
#include "framework/entity/register_types.h"

#include "framework/assets/register_types.h"
#include "platform/reflect/module.h"

namespace keln {

void RegisterEntityTypes() {
    if (Module::Find("entity")) return;
    RegisterAssetTypes();
    Module& module = Module::Create("entity");
    RegisterEntityCoreTypes(module);
    RegisterMachineTypes(module);
    RegisterComplexTypes(module);
    RegisterSceneTypes(module);
    RegisterTreeNodeTypes(module);
}

}  // namespace keln
