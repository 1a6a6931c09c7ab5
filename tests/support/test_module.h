#pragma once

#include <string>

#include "platform/core/file.h"

namespace support {

/// The bytes of a code module built from tests/modules/<name>.cpp.
inline platform::Bytes TestModule(const std::string& name) {
    return platform::ReadFile(KELN_MODULE_FOLDER "/" + name + ".bytes");
}

}  // namespace support
