/*
 * Judges and joins paths by their text, and separately checks on disk that a path passes through
 * no symbolic link. `SafeJoin` builds on `IsSafeRelativePath` and throws where that answers false;
 * `LeadsThroughNoLink` stands apart and makes one `lstat` call per step.
 */
#include "platform/core/safe_path.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <cerrno>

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
    // The loop has cut off every folder, so only the last step is left here: "a/.." ends as "..".
    // An empty path passes.
    return path != "..";
}

std::string SafeJoin(std::string_view root, std::string_view relative) {
    if (root.empty() || root.ends_with('!') || !IsSafeRelativePath(relative)) {
        throw ArgumentError(fmt::format("The path {:?} would not stay inside {:?}.", relative, root));
    }
    return fmt::format("{}{}{}", root, root.ends_with('/') ? "" : "/", relative);
}

bool LeadsThroughNoLink(std::string_view root, std::string_view path) {
    while (root.size() > 1 && root.ends_with('/')) root.remove_suffix(1);
    if (root.empty() || !path.starts_with(root) || path.size() <= root.size() + 1 || path[root.size()] != '/')
        return false;
    // For root "/data" and path "/data/a/b" this tests "/data/a", then "/data/a/b"; `end` reaches
    // `path.size()` so that the last step is tested too.
    for (size_t end = root.size() + 1; end <= path.size(); ++end) {
        if (end < path.size() && path[end] != '/') continue;
        const std::string step(path.substr(0, end));
        struct stat facts;
        // Nothing can exist below a missing step, so the walk may end there. Any other error
        // counts as a failure.
        if (lstat(step.c_str(), &facts) != 0) return errno == ENOENT;
        if (S_ISLNK(facts.st_mode)) return false;
    }
    return true;
}

}  // namespace platform
