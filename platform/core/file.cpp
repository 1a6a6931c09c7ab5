#include "platform/core/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/core/file_descriptor.h"

namespace platform {
namespace {

constexpr size_t kSmallestGrowth = 4096;

/// The size is a hint only: a file may grow meanwhile, and the kernel's own all claim to be empty.
Bytes ReadToEnd(const FileDescriptor& file, size_t expectedSize, const std::string& path) {
    // One byte to spare, so that the read that finds the end needs no larger buffer.
    Bytes content(expectedSize + 1);
    for (size_t filled = 0;;) {
        if (filled == content.size()) content.resize(filled + std::max(filled / 2, kSmallestGrowth));
        const ssize_t count = TEMP_FAILURE_RETRY(read(file.get(), &content[filled], content.size() - filled));
        if (count < 0) ThrowIoError("read", path, errno);
        if (count == 0) {
            content.resize(filled);
            return content;
        }
        filled += count;
    }
}

DateTime ToDateTime(const timespec& time) {
    const auto second = DateTime::TryFromUnixSeconds(static_cast<double>(time.tv_sec));
    return second ? DateTime::FromTicks(second->ticks() + time.tv_nsec / 100) : DateTime();
}

}  // namespace

std::optional<FileInfo> GetFileInfo(const std::string& path) {
    struct stat status;
    if (HasNul(path) || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileInfo{status.st_size, ToDateTime(status.st_mtim)};
}

bool FileExists(const std::string& path) { return GetFileInfo(path).has_value(); }

Bytes ReadFile(const std::string& path) {
    std::optional<Bytes> content = ReadFileIfExists(path);
    if (!content) ThrowIoError("read", path, ENOENT);
    return std::move(*content);
}

std::optional<Bytes> ReadFileIfExists(const std::string& path) {
    // Opening a pipe would otherwise wait for a writer.
    const FileDescriptor file = FileDescriptor::Open(path, O_RDONLY | O_NONBLOCK);
    if (!file && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;

    struct stat status;
    if (!file || fstat(file.get(), &status) != 0) ThrowIoError("read", path, errno);
    if (!S_ISREG(status.st_mode)) return std::nullopt;
    return ReadToEnd(file, status.st_size, path);
}

}  // namespace platform
