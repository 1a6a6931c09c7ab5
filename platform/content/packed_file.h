#pragma once

#include <string>

#include "platform/core/bytes.h"

// Files that may lie inside the application's package: a path is that of a plain file, or "game.apk!/assets/name".
// Any thread.
namespace platform {

bool PackedFileExists(const std::string& path);
/// The whole content. Throws `IoError`.
Bytes ReadPackedFile(const std::string& path);

}  // namespace platform
