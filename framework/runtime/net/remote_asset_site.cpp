#include "framework/runtime/net/remote_asset_site.h"

#include <algorithm>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/file_asset.h"
#include "framework/runtime/net/oss.h"
#include "platform/net/url.h"

namespace keln::RemoteAssetSite {
namespace {

std::shared_ptr<IStorageServiceConfig> DefaultRetriever(Json node) {
    if (!node.Contains("oss")) return nullptr;
    return Oss_Setting::TryParse(node["oss"]);
}

struct Site {
    std::string siteRoot;
    std::string platformRoot;
    std::string resourceRoot;
    std::shared_ptr<IStorageServiceConfig> storageConfig;
    ParseStorgeConfigCallback retriever = &DefaultRetriever;
    bool sdkParsed = false;
};

Site& GetSite() {
    static Site site;
    return site;
}

void ReadStorageSettings(const Json& node) {
    const ParseStorgeConfigCallback retriever = GetSite().retriever;
    GetSite().storageConfig = retriever ? retriever(node) : nullptr;
}

}  // namespace

const std::string& SiteRoot() { return GetSite().siteRoot; }
void setSiteRoot(std::string root) { GetSite().siteRoot = std::move(root); }
const std::string& PlatformRoot() { return GetSite().platformRoot; }
void setPlatformRoot(std::string root) { GetSite().platformRoot = std::move(root); }
const std::string& ResourceRoot() { return GetSite().resourceRoot; }
void setResourceRoot(std::string root) { GetSite().resourceRoot = std::move(root); }

std::shared_ptr<IStorageServiceConfig> s_storage_config() { return GetSite().storageConfig; }
void setStorageConfig(std::shared_ptr<IStorageServiceConfig> config) { GetSite().storageConfig = std::move(config); }
ParseStorgeConfigCallback storageConfigRetriever() { return GetSite().retriever; }
void setStorageConfigRetriever(ParseStorgeConfigCallback retriever) { GetSite().retriever = std::move(retriever); }
bool sdk_parsed() { return GetSite().sdkParsed; }

std::shared_ptr<IStorageService> GetStorage() {
    const std::shared_ptr<IStorageServiceConfig> config = GetSite().storageConfig;
    return config ? config->GetService() : nullptr;
}

std::string ObjectName(std::string_view file) { return "android/res/" + std::string(file); }

std::string UriToFileName(std::string_view uri) {
    std::string_view name = uri.substr(uri.rfind('/') + 1);
    return std::string(name.substr(0, name.find('?')));
}

void ParseSkdInfo(const Json& node) {
    Site& site = GetSite();
    if (site.sdkParsed) return;
    site.sdkParsed = true;
    ReadStorageSettings(node);
}

void ParseConfigInfo(const Json& node) {
    ReadStorageSettings(node);
    if (node.Contains(HOT_ASSET)) {
        std::string hot = node[HOT_ASSET].AsText();
        std::ranges::transform(hot, hot.begin(), [](unsigned char letter) { return std::tolower(letter); });
        AssetUtils::setIsHotloadSupported(hot == "true");
    }
    std::string address;
    if (node.Contains(RESOURCE_KEY)) {
        address = node[RESOURCE_KEY].AsText();
    } else if (node.Contains(REMOTE_KEY)) {
        address = node[REMOTE_KEY].AsText();
    } else {
        GlobalLogger::Error("ResourceURL lost");
        return;
    }
    // The site's files decide what code runs, so its address is taken over https only, or from this machine.
    if (const std::optional<platform::Url> url = platform::Url::TryParse(address); !url || !url->isSecureOrLoopback()) {
        GlobalLogger::Error("ResourceURL refused, not https: " + (url ? url->authority() : "not an address"));
        return;
    }
    if (address.ends_with('/')) address.pop_back();
    Site& site = GetSite();
    site.siteRoot = address;
    site.platformRoot = site.siteRoot + "/android";
    site.resourceRoot = site.platformRoot + "/res";
}

}  // namespace keln::RemoteAssetSite
