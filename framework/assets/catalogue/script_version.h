#pragma once

#include <cstdint>

#include "framework/foundation/vocabulary.h"
#include "platform/reflect/type.h"

namespace keln {

/// The version that a code type declares for its ahead-of-time build. Declared as an attribute of its registration:
/// `RegisterClass<Hero>(module, "game.Hero").Attribute(ScriptAotAttribute{3})`.
struct ScriptAotAttribute {
    int32_t version = 0;
};

/// The version that a code type declares for its hot-update build, declared in the same way.
struct ScriptHotfixAttribute {
    int32_t version = 0;
};

/// The version of code types that factories compare when a newer type takes an older one's place.
namespace ScriptVersion {
/// The ahead-of-time version when the type declares one, else the hot-update version, else 0.
int32_t Version(const Type& t);
}  // namespace ScriptVersion

}  // namespace keln
