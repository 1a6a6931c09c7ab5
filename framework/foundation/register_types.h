#pragma once

#include "framework/foundation/vocabulary.h"

namespace platform {
class Module;
}

namespace keln {

/// Registers the module "foundation", after the platform's. Further calls do nothing.
void RegisterFoundationTypes();

/// One for each folder, in its register_types.cpp.
void RegisterSerializeTypes(Module& module);
void RegisterContainerTypes(Module& module);
void RegisterServiceTypes(Module& module);
void RegisterGeometryTypes(Module& module);
void RegisterBindingTypes(Module& module);
void RegisterResourceTypes(Module& module);

}  // namespace keln
