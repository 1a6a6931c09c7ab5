#pragma once

#include <string>

#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"
#include "platform/reflect/module.h"

struct lua_State;

/// Loads code modules and Lua pages that may arrive protected or plain. Decrypted bytes are wiped once loaded, on every
/// road. A module loaded from bytes stays in the memory file it was linked from, decrypted, for as long as the process
/// runs. Main thread only.
namespace keln::ProtectedCode {

/// Opens a container first. Where `Packaged` finds the module it is returned; otherwise it is loaded from the bytes
/// (`CodeModules::Load`, whose errors pass through, as `Unprotect`'s do). Plain input is read and never changed.
Module& LoadAssembly(ByteSpan data);

/// On the desktop, where the game's modules may be built in: the loaded module with the name written in `image`,
/// which does not run. Null elsewhere, when none of that name is loaded, or on any error.
Module* Packaged(ByteSpan image);

/// Compiles one Lua page for the Lua host's module loader, opening and inflating a container first, and answers the
/// interpreter's status (0 when the chunk is on the stack). A damaged container throws, and nothing is compiled.
int LoadLua(lua_State* lua, const uint8_t* buffer, size_t size, const std::string& name);

}  // namespace keln::ProtectedCode
