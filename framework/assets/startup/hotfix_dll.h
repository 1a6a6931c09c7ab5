#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/foundation/vocabulary.h"

namespace platform {
class Module;
}

namespace keln {

/// The hot-update files in the download cache and the code modules loaded so far. The paths are worked out on first
/// use, which must follow `FileTools::Start`. Main thread.
namespace HotfixDll {
inline constexpr std::string_view BUNDLE_FILE_JSON = "bundlejo.json";
inline constexpr std::string_view BUNDLE_FILE_BIN = "bundle.ver";
inline constexpr std::string_view HOTFIX = "hotfix";
inline constexpr std::string_view METADATA = "metadata";

const std::string& cacheRoot();
const std::string& asmVersionFile();
const std::string& asmRecordFile();
const std::string& currentVersionFile();
const std::string& currentBundleFile();

/// The metadata files whose registration succeeded, and the modules loaded, in load order.
std::set<std::string>& hotMetaUploaded();
std::vector<Module*>& hotAssemblies();
/// The first loaded module whose own name is `name`; null when none.
Module* TryGet(std::string_view name);
}  // namespace HotfixDll

}  // namespace keln
