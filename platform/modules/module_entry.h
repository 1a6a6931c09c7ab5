#pragma once

#include "platform/modules/module_note.h"
#include "platform/reflect/registration.h"

/// Begins a code module's one exported function, and stamps the module with its name and the interface version. It
/// stands at global scope in one source of a `keln_add_module` target, which supplies the name.
///
///     KELN_MODULE(module) {
///         platform::RegisterStatic(module, "main.GameActivity").StaticMethod("Start", &Start);
///     }
#define KELN_MODULE(module)                                                                                \
    [[gnu::used, gnu::section(".note.keln"),                                                               \
      gnu::aligned(4)]] static constexpr ::platform::detail::ModuleNote kKelnModuleNote(KELN_MODULE_NAME); \
    extern "C" [[gnu::visibility("default")]] void KelnRegisterModule(::platform::Module& module)
