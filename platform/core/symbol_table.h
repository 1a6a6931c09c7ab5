#pragma once

#include <string>

namespace platform {

/// The linker's name for the function that holds `address`, or an empty text. Any thread.
///
/// It reads the full symbol table of the program or library, because the dynamic loader knows exported functions only
/// and a code module exports next to nothing.
std::string FunctionSymbolAt(const void* address);

}  // namespace platform
