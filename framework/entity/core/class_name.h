#pragma once

#include <string>
#include <typeinfo>

namespace keln {

/// The class name that game code and its logs know a type by: its registered name ("CpxState_Action"), or for a
/// type scripts cannot reach, its C++ name without namespaces ("ValueC<int>"). Any thread.
std::string ClassName(const std::type_info& type);

}  // namespace keln
