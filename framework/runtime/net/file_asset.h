#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/foundation/math/hash_code.h"
#include "framework/foundation/vocabulary.h"

// What the download side needs of the asset layer above it, which implements these.

namespace keln {

/// Where the file of a file-backed asset lives. A completed download turns `Remote` into `Persist`.
enum class AssetStorge : int32_t { Stream = 0, Persist = 1, Remote = 2 };

/// A catalogue record whose content is a file. Its path and hash name the cached copy, its url and its object key.
/// Main thread.
class IFileAsset {
public:
    virtual ~IFileAsset() = default;
    virtual std::string id() const = 0;
    virtual HashCode hashCode() const = 0;
    virtual void setHashCode(HashCode value) = 0;
    virtual int64_t version() const = 0;
    virtual void setVersion(int64_t value) = 0;
    virtual int64_t fileSize() const = 0;
    virtual void setFileSize(int64_t value) = 0;
    virtual AssetStorge storge() const = 0;
    virtual void setStorge(AssetStorge value) = 0;
    /// The path in the catalogue, which may hold "/".
    virtual std::string filePath() const = 0;
};

/// The part of a catalogue that downloads touch: the number of files fetched into the cache since it was last saved.
/// The catalogue derives from it. Main thread.
struct StreamLoadCounter {
    virtual ~StreamLoadCounter() = default;
    int32_t streamLoaded = 0;
};

/// The asset facade's switches that live down here, because the remote site writes them.
namespace AssetUtils {

/// Whether assets may be fetched from the resource site; true at start, set by the configuration page.
bool isHotloadSupported();
void setIsHotloadSupported(bool supported);

}  // namespace AssetUtils

/// The file path, a dot and the hash text: the cached copy's name below the cache root, and its name on the resource
/// site below the resource root.
std::string CacheName(const IFileAsset& asset);

/// The cached copy's full path, or none when the file path would lead out of the cache (an absolute path, "..", NUL
/// or "!/"), which is logged as an error.
std::optional<std::string> CacheFileOf(const IFileAsset& asset);

}  // namespace keln
