#pragma once

#include "framework/foundation/vocabulary.h"

namespace platform {
class Module;
}

namespace keln {

/// Registers the module "entity", after the asset layer's. Further calls do nothing.
void RegisterEntityTypes();

/// One for each folder, in its register_types.cpp.
void RegisterEntityCoreTypes(Module& module);
void RegisterMachineTypes(Module& module);
void RegisterComplexTypes(Module& module);
void RegisterSceneTypes(Module& module);
void RegisterTreeNodeTypes(Module& module);

}  // namespace keln
