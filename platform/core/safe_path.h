#pragma once

#include <string>
#include <string_view>

// For paths that come from a catalogue or a server. Only the text is judged: the file system is not asked.
namespace platform {

/// False for a path that is absolute, has a ".." step or a NUL, or holds "!/", which leads into an archive. A
/// backslash counts as a separator here.
bool IsSafeRelativePath(std::string_view path);

/// `root`, one "/" and `relative`, otherwise unchanged. The root is trusted and may itself lie inside an archive.
/// Throws `ArgumentError` when `relative` is not safe, when there is no root, or when the joint would read "!/".
std::string SafeJoin(std::string_view root, std::string_view relative);

}  // namespace platform
