#pragma once

#include <span>

#include "platform/core/bytes.h"
#include "platform/modules/module_note.h"
#include "platform/reflect/module.h"

/// Game code that arrives as bytes. A loaded module is a `Module` like the client's own layers, so `Module::Find` finds
/// it by name, and its types are found and called through the registry. It is never unloaded. Main thread only.
namespace platform::CodeModules {

/// Loads a module and registers its types. The bytes are copied, and are trusted to be ours: they run.
///
/// Throws `FormatError` for bytes that are no module, were built for another interface version or do not link;
/// `InvalidOperationError` when the name is taken; and whatever the module's registration throws. Nothing is
/// registered then.
Module& Load(ByteSpan image);

/// Those that `Load` has loaded, in order.
std::span<Module* const> Loaded();

}  // namespace platform::CodeModules
