#pragma once

/// Supplementary metadata: the manifest of one of the client's own modules, as it was when the game code was built.
/// It is shipped beside that code, so that a client which lacks something says so at start. Main thread only.

#include <string_view>

#include "platform/core/bytes.h"
#include "platform/reflect/module.h"

namespace platform {

enum class MetadataResult : int32_t {
    Ok = 0,
    /// The bytes are no manifest.
    BadImage = 1,
    /// The client was not built with a module of that name.
    UnknownModule = 2,
    /// Another interface version, or a type that the client's module lacks. The client may have more.
    Mismatch = 3,
};

std::string_view ToString(MetadataResult result);

/// The JSON text {"module": name, "interfaceVersion": number, "types": [full names]}.
Bytes WriteMetadata(const Module& module);
/// Checks a manifest against the running client.
MetadataResult RegisterMetadata(ByteSpan manifest);

}  // namespace platform
