#pragma once

#include <cstdint>
#include <string>

#include "framework/foundation/vocabulary.h"

namespace keln {

enum class ManagedDllTags : int32_t { Client = 0, Server = 1, ServerLib = 2, Both = 3 };

/// What marks a class of the hot-update code: its name, and the side that it belongs to. Carries values only.
struct ManagedDllAttribute {
    explicit ManagedDllAttribute(std::string name, ManagedDllTags tag = ManagedDllTags::Server)
        : name(std::move(name)), tag(tag) {}

    std::string name;
    ManagedDllTags tag;
};

}  // namespace keln
