#include "platform/content/packed_file.h"

#include <fmt/core.h>

#include "native/tarnvek.h"
#include "platform/core/error.h"
#include "platform/core/file.h"
#include "platform/core/file_descriptor.h"
#include "platform/core/scope_exit.h"

namespace platform {
namespace {

bool IsInPackage(const std::string& path) { return path.find("!/") != std::string::npos && !HasNul(path); }

}  // namespace

bool PackedFileExists(const std::string& path) {
    if (!IsInPackage(path)) return FileExists(path);
    // Only an entry that is there has a range to be out of. Asking so inflates nothing and logs nothing.
    const PageInfo impossible{.offset = -1, .size = 0, .mode = {}, .mask = 0};
    CppBuffer unused{};
    return cpp_read_file_block(path.c_str(), impossible, &unused) == CppStatus::kOutOfRange;
}

Bytes ReadPackedFile(const std::string& path) {
    if (!IsInPackage(path)) return ReadFile(path);
    CppBuffer buffer{};
    if (cpp_read_file(path.c_str(), 0, &buffer) != CppStatus::kOk)
        throw IoError(fmt::format("Cannot read {}: it is missing from the package, or damaged", path));
    const ScopeExit release([&] { cpp_free_memory(buffer.ptr); });
    return Bytes(buffer.ptr, buffer.ptr + buffer.size);
}

}  // namespace platform
