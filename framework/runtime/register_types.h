#pragma once

#include "framework/foundation/vocabulary.h"

namespace platform {
class Module;
}

namespace keln {

/// Registers the module "runtime", after the foundation's. Further calls do nothing.
void RegisterRuntimeTypes();

/// One for each folder, in its register_types.cpp.
void RegisterTickerTypes(Module& module);
void RegisterTaskTypes(Module& module);
void RegisterNetTypes(Module& module);
void RegisterTweenTypes(Module& module);

}  // namespace keln
