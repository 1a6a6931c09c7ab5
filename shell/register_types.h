#pragma once

#include "framework/foundation/vocabulary.h"

namespace platform {
class Module;
}

namespace keln {

/// Registers the module "shell", after the layers beneath it. Further calls do nothing.
void RegisterShellTypes();

}  // namespace keln
