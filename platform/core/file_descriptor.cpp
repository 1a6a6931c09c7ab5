#include "platform/core/file_descriptor.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/core/error.h"

namespace platform {

FileDescriptor::~FileDescriptor() {
    if (number_ >= 0) close(number_);
}

FileDescriptor FileDescriptor::Open(const std::string& path, int flags, unsigned mode) {
    if (HasNul(path)) {
        errno = EINVAL;
        return {};
    }
    return FileDescriptor(TEMP_FAILURE_RETRY(open(path.c_str(), flags | O_CLOEXEC, mode)));
}

bool FileDescriptor::WriteAll(ByteSpan bytes) const {
    while (!bytes.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(write(number_, bytes.data(), bytes.size()));
        if (count < 0) return false;
        bytes = bytes.subspan(count);
    }
    return true;
}

void ThrowIoError(std::string_view verb, std::string_view path, int errorNumber) {
    throw IoError(fmt::format("Cannot {} {}: {}", verb, path, std::generic_category().message(errorNumber)));
}

}  // namespace platform
