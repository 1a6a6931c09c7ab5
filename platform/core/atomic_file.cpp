/*
 * Writes to a randomly named temporary in the target's own folder, then renames it over the
 * target, which replaces the old file in one step. The lock taken at creation lasts as long as
 * `file_` is open and marks the temporary as live to a sweep. An open `file_` also means that
 * writing may go on: commit, failure and destruction all clear it.
 */
#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The name takes nothing from the target's: that one may be as long as a name can be, and the cache's names mean
// something.
constexpr std::string_view kPrefix = ".writing-";
constexpr size_t kDigits = 16;
constexpr std::string_view kSuffix = ".tmp";

std::string NewTemporaryName() {
    std::random_device source;
    // Padded to a fixed 16 digits, so that `IsTemporary` can go by the length: 9 + 16 + 4 = 29.
    return fmt::format("{}{:0{}x}{}", kPrefix, std::uniform_int_distribution<uint64_t>()(source), kDigits, kSuffix);
}

/// Where the last name of a path begins.
size_t NameStart(std::string_view path) { return path.rfind('/') + 1; }

bool IsUnlinked(const FileDescriptor& file) {
    struct stat status;
    return fstat(file.get(), &status) == 0 && status.st_nlink == 0;
}

bool RemoveUnlessLocked(const std::string& path) {
    // `O_NONBLOCK` keeps the open from hanging on a pipe that bears such a name.
    const FileDescriptor file = FileDescriptor::Open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    // The lock is held across the unlink, so a creator waiting for it finds its file unlinked and
    // makes another.
    return file && flock(file.get(), LOCK_EX | LOCK_NB) == 0 && unlink(path.c_str()) == 0;
}

}  // namespace

AtomicFile::AtomicFile(std::string path, FileAccess access) : path_(std::move(path)) {
    // A path that is empty or ends in a slash names no file, and a NUL would cut the path short in
    // the system calls.
    if (HasNul(path_) || NameStart(path_) == path_.size()) ThrowIoError("write", path_, EINVAL);

    // Without a slash, npos + 1 wraps to 0: the folder is empty and the temporary lands in the
    // working directory.
    const std::string folder = path_.substr(0, NameStart(path_));
    std::error_code error;
    if (!folder.empty()) fs::create_directories(folder, error);
    if (error) ThrowIoError("write", path_, error.value());
    CreateTemporary(folder, access);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::CreateTemporary(const std::string& folder, FileAccess access) {
    const unsigned mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
    // A sweep may take the file in the instant before it is locked.
    do {
        temporaryPath_ = folder + NewTemporaryName();
        // `O_EXCL` makes a name that is already taken an error, so two writers cannot share a
        // temporary.
        FileDescriptor file = FileDescriptor::Open(temporaryPath_, O_WRONLY | O_CREAT | O_EXCL, mode);
        if (!file) ThrowIoError("write", path_, errno);
        // A file system without locks refuses the sweep's as well, so the result does not matter.
        TEMP_FAILURE_RETRY(flock(file.get(), LOCK_EX));
        file_ = std::move(file);
    } while (IsUnlinked(file_));
}

void AtomicFile::Write(ByteSpan bytes) {
    RequireOpen();
    if (!file_.WriteAll(bytes)) Fail();
}

void AtomicFile::Commit() {
    RequireOpen();
    // Must come before the rename, or a crash could leave the new name on content that never
    // reached the disk.
    if (TEMP_FAILURE_RETRY(fsync(file_.get())) != 0) Fail();
    if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) Fail();
    // Besides closing, this keeps the destructor from unlinking.
    file_ = {};
}

void AtomicFile::RequireOpen() const {
    if (!file_) ThrowIoError("write", path_, EBADF);
}

void AtomicFile::Discard() {
    if (file_) unlink(temporaryPath_.c_str());
    file_ = {};
}

void AtomicFile::Fail() {
    // Saved first, since the unlink and the close in `Discard` may overwrite `errno`.
    const int reason = errno;
    Discard();
    ThrowIoError("write", path_, reason);
}

bool AtomicFile::IsTemporary(std::string_view path) {
    const std::string_view name = path.substr(NameStart(path));
    return name.size() == kPrefix.size() + kDigits + kSuffix.size() && name.starts_with(kPrefix) &&
           name.ends_with(kSuffix);
}

int AtomicFile::SweepTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
        const std::string& path = entry->path().native();
        // Asked before `is_directory`, which follows links and could lead the sweep out of the
        // folder or round in a circle.
        if (entry->is_symlink(error)) continue;
        if (entry->is_directory(error)) {
            removed += SweepTemporaries(path);
        } else if (IsTemporary(path) && RemoveUnlessLocked(path)) {
            ++removed;
        }
    }
    return removed;
}

void WriteFileAtomically(const std::string& path, ByteSpan content, FileAccess access) {
    AtomicFile file(path, access);
    file.Write(content);
    file.Commit();
}

void WriteFileAtomically(const std::string& path, std::string_view content, FileAccess access) {
    WriteFileAtomically(path, AsBytes(content), access);
}

}  // namespace platform
