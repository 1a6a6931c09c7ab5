#pragma once

#include <cstdint>
#include <string>

#include "platform/core/bytes.h"

namespace platform {

/// Modules are compiled against the client's headers. Raise this with every released change to a layout, a signature
/// or an inline function in them.
inline constexpr uint32_t kModuleInterfaceVersion = 1;

/// What a code module says of itself.
struct ModuleIdentity {
    std::string name;
    uint32_t interfaceVersion = 0;
};

/// Reads it from a module's bytes, of which nothing runs. Throws `FormatError` when they are no module, or only the
/// beginning of one. Any thread.
ModuleIdentity ReadModuleIdentity(ByteSpan image);

namespace detail {

inline constexpr char kModuleNoteOwner[] = "Keln";
inline constexpr uint32_t kModuleNoteType = 1;

/// The ELF note that carries the identity. Its content is the version, then the name with its NUL.
template <size_t NameSize>
struct ModuleNote {
    constexpr explicit ModuleNote(const char (&moduleName)[NameSize]) {
        for (size_t at = 0; at < sizeof kModuleNoteOwner; ++at) owner[at] = kModuleNoteOwner[at];
        for (size_t at = 0; at < NameSize; ++at) name[at] = moduleName[at];
    }

    uint32_t ownerSize = sizeof kModuleNoteOwner;
    uint32_t contentSize = sizeof(uint32_t) + NameSize;
    uint32_t type = kModuleNoteType;
    char owner[8] = {};
    uint32_t interfaceVersion = kModuleInterfaceVersion;
    char name[NameSize] = {};
};

}  // namespace detail
}  // namespace platform
