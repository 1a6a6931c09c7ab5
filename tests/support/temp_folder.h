#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace support {

/// A fresh folder that is removed, with all it holds, when this goes. File contents travel as byte strings.
class TempFolder {
public:
    TempFolder();
    /// The folder at `path`, made if need be, for one that a child process must find again (test_process.h).
    explicit TempFolder(std::string path);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string PathOf(std::string_view name) const;

    /// Creates the file and any folders above it. Returns its full path.
    std::string Write(std::string_view name, std::string_view content) const;
    /// Throws when there is no such file.
    std::string Read(std::string_view name) const;
    /// The files at any depth, relative to the folder, sorted.
    std::vector<std::string> Files() const;

private:
    std::string path_;
};

}  // namespace support
