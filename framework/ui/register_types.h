#pragma once

#include "framework/foundation/vocabulary.h"

namespace platform {
class Module;
}

namespace keln {

/// Registers the module "ui", after the asset layer's. Further calls do nothing.
void RegisterUiTypes();

/// One for each folder, in its register_types.cpp.
void RegisterUiCoreTypes(Module& module);
void RegisterUiInputTypes(Module& module);
void RegisterUiImageTypes(Module& module);
void RegisterUiShapeTypes(Module& module);
void RegisterUiDataTypes(Module& module);
void RegisterUiWidgetTypes(Module& module);
void RegisterUiTweenTypes(Module& module);
void RegisterUiEffectTypes(Module& module);
void RegisterUiSceneTypes(Module& module);
void RegisterUiModifierTypes(Module& module);
void RegisterUiLoadingTypes(Module& module);
void RegisterUiNumberTypes(Module& module);
/// The `Runtime` forms of the abstract classes, after every folder's types (runtime_forms.cpp).
void RegisterUiRuntimeForms(Module& module);

}  // namespace keln
