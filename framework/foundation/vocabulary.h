#pragma once

namespace platform {}

/// Every framework layer lives in this one namespace, and speaks the platform's names (`Ref`, `Vector3`, `Routine`)
/// without a prefix. The dotted names that scripts use belong to the type registry.
namespace keln {
using namespace platform;
}  // namespace keln
