#pragma once

#include <string>
#include <string_view>

namespace platform {

/// A few texts that outlive the process, in a file of the persistent folder that only its owner can read. The file is
/// read on first use; one that is damaged or unreadable is logged and counts as empty. Main thread only.
namespace Preferences {

bool HasKey(std::string_view key);
std::string GetString(std::string_view key, std::string_view fallback = {});

/// Changes stay in memory until `Save`.
void SetString(std::string_view key, std::string_view value);
void DeleteKey(std::string_view key);

/// Touches no file when nothing has changed. A failure is logged and gives false; the next call tries again.
bool Save();

}  // namespace Preferences
}  // namespace platform
