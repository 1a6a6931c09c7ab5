#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "framework/runtime/net/load_runner.h"
#include "platform/core/delegate.h"
#include "platform/json/json.h"

/// Where resource files come from: the roots of the resource site, from the configuration page, and the storage
/// settings in force, from the start reply and then the page. Every request for a resource file reads it when it is
/// built, and keeps what it got. Main thread.
///
/// Below the resource root: "version.ver", "<major>_<minor>_<point>/bundle.ver", and every file as its path, a dot and
/// its hash. The same names after "android/res/" are the object keys.
namespace keln::RemoteAssetSite {

using ParseStorgeConfigCallback = Delegate<std::shared_ptr<IStorageServiceConfig>(Json)>;

inline constexpr std::string_view RESOURCE_KEY = "ResourceURL";
inline constexpr std::string_view REMOTE_KEY = "RemoteURL";
inline constexpr std::string_view HOT_ASSET = "HotAsset";

/// Without a final "/"; empty until a page has named it.
const std::string& SiteRoot();
void setSiteRoot(std::string root);
/// `SiteRoot` + "/android".
const std::string& PlatformRoot();
void setPlatformRoot(std::string root);
/// `PlatformRoot` + "/res".
const std::string& ResourceRoot();
void setResourceRoot(std::string root);

/// Null for plain HTTP.
std::shared_ptr<IStorageServiceConfig> s_storage_config();
void setStorageConfig(std::shared_ptr<IStorageServiceConfig> config);
/// Reads the settings of a page. At first, those of its "oss" member.
ParseStorgeConfigCallback storageConfigRetriever();
void setStorageConfigRetriever(ParseStorgeConfigCallback retriever);
bool sdk_parsed();

/// A new service for one request, or null when no settings are in force.
std::shared_ptr<IStorageService> GetStorage();
/// "android/res/" + `file`.
std::string ObjectName(std::string_view file);
/// The last step of `uri`, without its query.
std::string UriToFileName(std::string_view uri);

/// The start reply's storage settings; only the first call counts.
void ParseSkdInfo(const Json& node);
/// The configuration page: storage settings, the hot-loading switch and the roots.
void ParseConfigInfo(const Json& node);

}  // namespace keln::RemoteAssetSite
