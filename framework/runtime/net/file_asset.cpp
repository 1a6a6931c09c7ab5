/*
 * Holds the process-wide hotload switch and derives the name and full path of an asset's cached
 * copy from its path and hash.
 */
#include "framework/runtime/net/file_asset.h"

#include <fmt/format.h>

#include <atomic>

#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/error.h"
#include "platform/core/safe_path.h"

namespace keln {
namespace AssetUtils {
namespace {

std::atomic<bool>& HotloadSwitch() {
    static std::atomic<bool> supported = true;
    return supported;
}

}  // namespace

// Relaxed order is enough for the flag alone; it publishes no other data between threads.
bool isHotloadSupported() { return HotloadSwitch().load(std::memory_order_relaxed); }
void setIsHotloadSupported(bool supported) { HotloadSwitch().store(supported, std::memory_order_relaxed); }

}  // namespace AssetUtils

std::string CacheName(const IFileAsset& asset) {
    // Path "ui/a.png" with hash text "1f" gives "ui/a.png.1f", so changed content gets a new name.
    return fmt::format("{0}.{1}", asset.filePath(), asset.hashCode().ToString());
}

std::optional<std::string> CacheFileOf(const IFileAsset& asset) {
    const std::string name = CacheName(asset);
    try {
        return SafeJoin(FileTools::persistentCachePath(), name);
    } catch (const ArgumentError& e) {
        GlobalLogger::Error(fmt::format("{0} cannot be cached: {1}", asset.filePath(), e.what()));
        // Http_FileLoader::Set turns this into an empty path, which Transfer then reports as a
        // failure.
        return std::nullopt;
    }
}

}  // namespace keln
