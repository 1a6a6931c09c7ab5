#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/core/bytes.h"

namespace platform {

/// Owns an open file of the system, and closes it.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int number) : number_(number) {}
    FileDescriptor(FileDescriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
    FileDescriptor& operator=(FileDescriptor other) noexcept {
        std::swap(number_, other.number_);
        return *this;
    }
    ~FileDescriptor();

    /// Takes the flags and the mode of open(2); no child process inherits the file. On failure the result is false
    /// and `errno` tells why.
    static FileDescriptor Open(const std::string& path, int flags, unsigned mode = 0);

    explicit operator bool() const { return number_ >= 0; }
    int get() const { return number_; }

    /// On failure the result is false and `errno` tells why.
    bool WriteAll(ByteSpan bytes) const;

private:
    int number_ = -1;
};

/// The system would read such a path only up to the NUL, and so reach another file.
inline bool HasNul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

/// Throws the `IoError` "Cannot <verb> <path>: <what the error number means>".
[[noreturn]] void ThrowIoError(std::string_view verb, std::string_view path, int errorNumber);

}  // namespace platform
