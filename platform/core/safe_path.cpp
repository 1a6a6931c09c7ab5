#include "platform/core/safe_path.h"

#include <fmt/format.h>

#include "platform/core/error.h"
#include "platform/core/file_descriptor.h"

namespace platform {
namespace {

constexpr std::string_view kSeparators = "/\\";

}  // namespace

bool IsSafeRelativePath(std::string_view path) {
    if (HasNul(path) || path.find_first_of(kSeparators) == 0) return false;
    for (size_t end; (end = path.find_first_of(kSeparators)) != std::string_view::npos; path.remove_prefix(end + 1)) {
        const std::string_view folder = path.substr(0, end);
        if (folder == ".." || folder.ends_with('!')) return false;
    }
    return path != "..";
}

std::string SafeJoin(std::string_view root, std::string_view relative) {
    if (root.empty() || root.ends_with('!') || !IsSafeRelativePath(relative)) {
        throw ArgumentError(fmt::format("The path {:?} would not stay inside {:?}.", relative, root));
    }
    return fmt::format("{}{}{}", root, root.ends_with('/') ? "" : "/", relative);
}

}  // namespace platform
