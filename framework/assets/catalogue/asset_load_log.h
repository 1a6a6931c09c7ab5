#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/vocabulary.h"

namespace keln {

class Asset_Bundle;

/// Where a load report goes, and the scopes it covers.
enum class AssetLogPolicy : int32_t {
    OutputLog = 1,
    OutputFile = 2,
    PrintSceneTransfer = 4,
};

/// Reports on sets of bundle records (storage, size, open bundle, dependencies) to the engine's log and to a
/// ".loadLog" file in the download cache, as the policy says. The start-up component sets the policy. Main thread.
namespace AssetLoadLog {

/// The output flags.
inline constexpr int32_t LOG_OUTPUT = 3;

/// No flag at start.
AssetLogPolicy& policy();

/// True when the policy has an output flag and shares a flag with `scope`.
bool IsSupport(AssetLogPolicy scope);

/// `msg`, then a line per record and one per dependency of it. Does nothing unless `IsSupport(scope)`. The file is
/// the cache root + "/" + `msg` + ".loadLog", replaced whole; a `msg` that is not a plain file name throws
/// `ArgumentError` there, after the engine's log has had the text. Null records are skipped.
void Log(const std::string& msg, const std::vector<std::shared_ptr<Asset_Bundle>>& bundles, AssetLogPolicy scope);

}  // namespace AssetLoadLog

}  // namespace keln
