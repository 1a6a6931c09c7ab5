#pragma once

#include <string>
#include <string_view>

// For paths that come from a catalogue or a server. Only the text is judged, but for `LeadsThroughNoLink`.
namespace platform {

/// False for a path that is absolute, has a ".." step or a NUL, or holds "!/", which leads into an archive. A
/// backslash counts as a separator here.
bool IsSafeRelativePath(std::string_view path);

/// `root`, one "/" and `relative`, otherwise unchanged. The root is trusted and may itself lie inside an archive.
/// Throws `ArgumentError` when `relative` is not safe, when there is no root, or when the joint would read "!/".
std::string SafeJoin(std::string_view root, std::string_view relative);

/// Whether `path`, which is `root`, a "/" and more, reaches the disk through no symbolic link below `root`: no step of
/// it that exists, the last included, is a link (lstat). A step that does not exist yet is made a real folder when it
/// is created. `root` itself is trusted: the system may reach the application's folders through links of its own.
bool LeadsThroughNoLink(std::string_view root, std::string_view path);

}  // namespace platform
