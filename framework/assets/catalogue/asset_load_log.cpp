#include "framework/assets/catalogue/asset_load_log.h"

#include <fmt/core.h>

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "framework/foundation/runtime/file_tools.h"
#include "platform/content/bundle.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/safe_path.h"

namespace keln::AssetLoadLog {
namespace {

constexpr std::string_view kLineEnd = "\n";

bool Has(AssetLogPolicy set, AssetLogPolicy flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}

std::string Report(const std::string& msg, const std::vector<std::shared_ptr<Asset_Bundle>>& bundles) {
    std::string text = msg;
    text += kLineEnd;
    for (const auto& bundle : bundles) {
        if (!bundle) continue;
        const std::string open = bundle->nativeBundle ? bundle->nativeBundle->ToString() : std::string();
        text += fmt::format("{0}: storage:{1}, size:{2}, bundle:{3}", bundle->file, AssetStorgeName(bundle->storge()),
                            FileTools::FileSize(bundle->fileSize()), open);
        text += kLineEnd;
        for (const auto& dependency : bundle->dependencies) {
            text += "    |----";
            text += dependency;
            text += kLineEnd;
        }
    }
    return text;
}

/// The report's file in the cache. Its name must stay one file name: no folder of the cache may be reached from it.
std::string ReportFile(const std::string& msg) {
    if (msg.find_first_of("/\\") != std::string::npos) {
        throw ArgumentError(fmt::format("load log name [{0}] is not a file name", msg));
    }
    return SafeJoin(HotfixDll::cacheRoot(), msg + ".loadLog");
}

}  // namespace

AssetLogPolicy& policy() {
    static AssetLogPolicy value = static_cast<AssetLogPolicy>(0);
    return value;
}

bool IsSupport(AssetLogPolicy scope) {
    const int32_t held = static_cast<int32_t>(policy());
    return (held & LOG_OUTPUT) != 0 && (held & static_cast<int32_t>(scope)) != 0;
}

void Log(const std::string& msg, const std::vector<std::shared_ptr<Asset_Bundle>>& bundles, AssetLogPolicy scope) {
    if (!IsSupport(scope)) return;
    const std::string text = Report(msg, bundles);
    if (Has(policy(), AssetLogPolicy::OutputLog)) platform::Log::Info(text);
    if (Has(policy(), AssetLogPolicy::OutputFile)) FileTools::WriteFile(ReportFile(msg), text);
}

}  // namespace keln::AssetLoadLog
