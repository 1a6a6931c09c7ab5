#pragma once

#include "platform/modules/module_note.h"
#include "platform/reflect/registration.h"

/// Begins a code module's one exported function, and stamps the module with its name and the interface version. It
/// stands at global scope in one source of a `keln_add_module` target, which supplies the name.
///
///     KELN_MODULE(module) {
///         platform::RegisterStatic(module, "main.GameActivity").StaticMethod("Start", &Start);
///     }
// The compiler names a section's flags but not its type, and some builds call this one writable; the assembler then
// warns that a note section has the wrong attributes. So the name carries the flags and the type itself, and a comment
// sign hides those that the compiler appends.
#if defined(__x86_64__)
#define KELN_MODULE_NOTE_SECTION ".note.keln,\"a\",@note #"
#elif defined(__aarch64__)
#define KELN_MODULE_NOTE_SECTION ".note.keln,\"a\",%note //"
#else
#define KELN_MODULE_NOTE_SECTION ".note.keln"
#endif

#define KELN_MODULE(module)                                                                                \
    [[gnu::used, gnu::section(KELN_MODULE_NOTE_SECTION),                                                   \
      gnu::aligned(4)]] static constexpr ::platform::detail::ModuleNote kKelnModuleNote(KELN_MODULE_NAME); \
    extern "C" [[gnu::visibility("default")]] void KelnRegisterModule(::platform::Module& module)
