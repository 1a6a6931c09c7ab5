#pragma once

#include <string>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/core/file_descriptor.h"

namespace platform {

enum class FileAccess { Default, OwnerOnly };

/// Writes a file that appears whole or not at all: the content goes to a temporary beside it, which `Commit` puts in
/// its place. Without a commit, and after any failure, the old file stays and the temporary is removed.
///
/// Every failure is an `IoError`. An instance belongs to one thread at a time; several may write the same path, and
/// the last commit wins.
class AtomicFile {
public:
    /// Creates the folders that are missing.
    explicit AtomicFile(std::string path, FileAccess access = FileAccess::Default);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Not buffered: hand over kilobytes, not single fields.
    void Write(ByteSpan bytes);
    void Write(std::string_view text) { Write(AsBytes(text)); }
    /// Waits until the content is on the disk. After a commit or a failure, `Write` and `Commit` are refused.
    void Commit();

    /// Whether a file's name or path is that of a temporary.
    static bool IsTemporary(std::string_view path);
    /// Removes what killed runs have left at any depth below `folder`, and returns how many files that were. Writes in
    /// progress, in this process or another, are not disturbed. What cannot be reached or removed is passed over.
    static int SweepTemporaries(const std::string& folder);

private:
    void CreateTemporary(const std::string& folder, FileAccess access);
    void RequireOpen() const;
    void Discard();
    [[noreturn]] void Fail();

    std::string path_;
    std::string temporaryPath_;
    /// Holds a lock, which is how a sweep tells a live temporary: the system drops it when the process dies.
    FileDescriptor file_;
};

/// The same in one call.
void WriteFileAtomically(const std::string& path, ByteSpan content, FileAccess access = FileAccess::Default);
void WriteFileAtomically(const std::string& path, std::string_view content, FileAccess access = FileAccess::Default);

}  // namespace platform
