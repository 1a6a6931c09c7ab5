#pragma once

#include <functional>
#include <map>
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

/// The entries of the file's text, as its first use reads them: a JSON object of texts. Throws `FormatError`, which
/// quotes nothing of the text, for anything else.
std::map<std::string, std::string, std::less<>> Parse(std::string_view text);

}  // namespace Preferences
}  // namespace platform
