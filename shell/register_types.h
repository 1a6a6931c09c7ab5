#pragma once

#include "framework/foundation/vocabulary.h"

namespace platform {
class Module;
}

namespace keln {

/// Registers the module "shell", after the layers beneath it, and hooks the shell's start-up services (error
/// reporting, then the cache integrity scan) to the engine's start. Further calls do nothing.
void RegisterShellTypes();

/// The folders' parts of it.
void RegisterShellAccountTypes(Module& module);
void RegisterShellArtTypes(Module& module);
void RegisterShellAndroidTypes(Module& module);
void RegisterShellStartTypes(Module& module);
void RegisterShellCharacterTypes(Module& module);
void RegisterShellDesktopTypes(Module& module);
void RegisterShellSupportTypes(Module& module);

}  // namespace keln
