// A code module's bytes from outside: the identity note is read from them before anything of them runs.

#include "platform/modules/module_note.h"

#include <cstddef>
#include <cstdint>

#include "platform/core/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const platform::ModuleIdentity identity = platform::ReadModuleIdentity({data, size});
        if (identity.name.empty()) __builtin_trap();
    } catch (const platform::FormatError&) {
    }
    return 0;
}
