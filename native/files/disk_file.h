#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "native/files/heap_bytes.h"

/// Plain files. In their paths a backslash counts as '/'. Failures are `std::system_error`s with the system's text.
namespace tarnvek {

std::string WithForwardSlashes(std::string_view path);

/// A regular file, open for reading. Reads carry their own position, so any thread may make them.
class InputFile {
public:
    /// Whether there is a regular file at the path.
    static bool Exists(std::string_view path);

    /// Refuses folders, pipes and devices, which have no length and may never end.
    explicit InputFile(std::string_view path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int64_t Length() const;

    /// Fills `output` unless the file ends first. Returns the number of bytes read.
    size_t ReadSome(int64_t offset, std::span<uint8_t> output) const;
    /// None when the file ends first. Allocates no more than the file holds.
    std::optional<HeapBytes> ReadExactly(int64_t offset, int64_t size) const;
    HeapBytes ReadAll() const;

private:
    int descriptor_;
};

/// The next content of a file. It grows in a temporary sibling, which `Commit` moves into place and which is removed
/// otherwise, so that a reader sees the old file or the whole new one. The folder must exist.
class ReplacementFile {
public:
    explicit ReplacementFile(std::string_view destination);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    void Append(ByteView bytes);
    void Append(const InputFile& source);
    void Commit();

private:
    std::string destination_;
    std::string sibling_;  ///< Empty once committed.
    int descriptor_ = -1;
};

/// Creates the folders that lead to a file.
void CreateFoldersAbove(std::string_view path);

}  // namespace tarnvek
