/*
 * Fills the module "ui" once, folder by folder; the runtime forms go last, as they derive from
 * classes the folders register.
 */
#include "framework/ui/register_types.h"

#include "framework/assets/register_types.h"
#include "platform/reflect/module.h"

namespace keln {

void RegisterUiTypes() {
    // The module's own existence marks the work as done, so no separate flag is kept.
    if (Module::Find("ui")) return;
    RegisterAssetTypes();
    Module& module = Module::Create("ui");
    RegisterUiCoreTypes(module);
    RegisterUiInputTypes(module);
    RegisterUiImageTypes(module);
    RegisterUiShapeTypes(module);
    RegisterUiDataTypes(module);
    RegisterUiWidgetTypes(module);
    RegisterUiTweenTypes(module);
    RegisterUiEffectTypes(module);
    RegisterUiSceneTypes(module);
    RegisterUiModifierTypes(module);
    RegisterUiLoadingTypes(module);
    RegisterUiNumberTypes(module);
    RegisterUiRuntimeForms(module);
}

}  // namespace keln
