/*
 * Reads regular files through POSIX descriptors and replaces files by way of a temporary sibling.
 * Paths get forward slashes before the system sees them. A replacement goes through construction,
 * any number of `Append` calls and one `Commit`; until the rename in `Commit` the destination is
 * not touched. Most system calls run through `Checked`, so callers see a `std::system_error`
 * instead of a negative result.
 */
#include "native/files/disk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tarnvek {
namespace {

constexpr size_t kChunkSize = size_t{256} << 10;

[[noreturn]] void ThrowSystemError(int code) { throw std::system_error(code, std::generic_category()); }

/// Makes a system call again when a signal interrupts it, and throws when it fails.
template <typename Call>
auto Checked(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0) return result;
        if (errno != EINTR) ThrowSystemError(errno);
    }
}

/// Up to and including the last '/'; empty for a bare name.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

/// Not derived from the destination's name, which may already be as long as a name can be.
std::string FreshSiblingName() {
    // The process id keeps processes apart, and the atomic counter keeps threads and successive
    // files apart: process 812 makes `.copy-812-0.tmp`, then `.copy-812-1.tmp`.
    static constinit std::atomic<uint32_t> serial = 0;
    return ".copy-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".tmp";
}

}  // namespace

std::string WithForwardSlashes(std::string_view path) {
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

bool InputFile::Exists(std::string_view path) {
    struct stat status;
    return stat(WithForwardSlashes(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

InputFile::InputFile(std::string_view path) {
    const std::string systemPath = WithForwardSlashes(path);
    // Without O_NONBLOCK, opening a pipe waits for a writer. Regular files ignore the flag.
    descriptor_ = Checked([&] { return open(systemPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
    // Zeroed so that the `S_ISDIR` test below reads a defined mode when `fstat` itself fails; the
    // error is then `EINVAL`.
    struct stat status {};
    if (fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        // No destructor runs for an object whose constructor throws, so the descriptor has to be
        // closed here.
        close(descriptor_);
        ThrowSystemError(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    }
}

InputFile::~InputFile() { close(descriptor_); }

int64_t InputFile::Length() const {
    struct stat status;
    Checked([&] { return fstat(descriptor_, &status); });
    return status.st_size;
}

size_t InputFile::ReadSome(int64_t offset, std::span<uint8_t> output) const {
    size_t done = 0;
    while (done < output.size()) {
        // `pread` may deliver less than was asked, so each round continues behind the bytes
        // already read. Only a count of 0 means the end of the file.
        const ssize_t count =
            Checked([&] { return pread(descriptor_, output.data() + done, output.size() - done, offset + done); });
        if (count == 0) break;
        done += count;
    }
    return done;
}

std::optional<HeapBytes> InputFile::ReadExactly(int64_t offset, int64_t size) const {
    // Tested before the allocation, so that an oversized request costs no memory: in a file of 100
    // bytes, offset 90 and size 20 reach 110 and give none. The count is compared again below
    // because the file can shrink in between.
    if (size > 0 && offset + size > Length()) return std::nullopt;
    HeapBytes bytes(size);
    if (ReadSome(offset, bytes.writable()) != bytes.size()) return std::nullopt;
    return bytes;
}

HeapBytes InputFile::ReadAll() const {
    HeapBytes bytes(Length());
    bytes.Resize(ReadSome(0, bytes.writable()));
    // The length is a hint: a file may have grown since, and those that the kernel makes up report none.
    uint8_t more[4096];
    while (const size_t count = ReadSome(bytes.size(), more)) {
        bytes.Resize(bytes.size() + count);
        std::copy_n(more, count, bytes.data() + bytes.size() - count);
    }
    return bytes;
}

ReplacementFile::ReplacementFile(std::string_view destination) : destination_(WithForwardSlashes(destination)) {
    while (descriptor_ < 0) {
        sibling_ = FolderOf(destination_) + FreshSiblingName();
        descriptor_ = open(sibling_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // `EEXIST` means that the name is taken, perhaps by a leftover of an ended process with
        // the same id, and the next round tries a new serial. Other errors, such as a missing
        // folder, would only repeat.
        if (descriptor_ < 0 && errno != EEXIST && errno != EINTR) ThrowSystemError(errno);
    }
}

ReplacementFile::~ReplacementFile() {
    close(descriptor_);
    if (!sibling_.empty()) unlink(sibling_.c_str());
}

void ReplacementFile::Append(ByteView bytes) {
    // `write` may accept only part of the bytes; the rest stays in the view for the next round.
    while (!bytes.empty())
        bytes = bytes.subspan(Checked([&] { return write(descriptor_, bytes.data(), bytes.size()); }));
}

void ReplacementFile::Append(const InputFile& source) {
    HeapBytes chunk(kChunkSize);
    int64_t offset = 0;
    while (const size_t count = source.ReadSome(offset, chunk.writable())) {
        Append(ByteView(chunk.data(), count));
        offset += count;
    }
}

void ReplacementFile::Commit() {
    // The content must reach the disk before the rename, or a power loss could leave the
    // destination's name on incomplete data.
    Checked([&] { return fsync(descriptor_); });
    Checked([&] { return std::rename(sibling_.c_str(), destination_.c_str()); });
    sibling_.clear();
}

void CreateFoldersAbove(std::string_view path) {
    const std::string folder = FolderOf(WithForwardSlashes(path));
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) throw std::system_error(error);
}

}  // namespace tarnvek
