#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "native/files/heap_bytes.h"

/// Reads and copies by path, whether it names a plain file or an archive entry. Any thread. Results are `CppStatus`es.
namespace tarnvek::GameCpp {

/// Puts a '/' between the two unless one is empty or the root already ends with a separator.
std::string JoinPath(std::string_view root, std::string_view name);

/// Logs a failure.
int32_t ReadFile(std::string_view path, HeapBytes& bytes);

/// Throws on an I/O error in the middle of a plain file.
int32_t ReadBlock(std::string_view path, int32_t offset, int32_t size, HeapBytes& bytes);

/// Inflates and unscrambles the bytes as `mode` asks, and hands them out.
int32_t Finish(HeapBytes bytes, CppFileReadMode mode, int32_t mask, CppBuffer& result);

/// Copies `name` from below `root` to below `persist`. Logs a failure.
int32_t CopyToPersistent(std::string_view root, std::string_view persist, std::string_view name);

}  // namespace tarnvek::GameCpp
