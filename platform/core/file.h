#pragma once

#include <optional>
#include <string>

#include "platform/core/bytes.h"
#include "platform/core/date_time.h"

// Reading plain files, on any thread. A folder is no file. For writing, see atomic_file.h.
namespace platform {

struct FileInfo {
    int64_t size = 0;
    /// In UTC.
    DateTime modified;
};

/// None when there is no such file, or when it cannot be reached.
std::optional<FileInfo> GetFileInfo(const std::string& path);
bool FileExists(const std::string& path);

/// The whole content. Throws `IoError`.
Bytes ReadFile(const std::string& path);
/// None when there is no such file. One that is there and cannot be read still throws.
std::optional<Bytes> ReadFileIfExists(const std::string& path);

}  // namespace platform
