#include "shell/startup/hotfix_meta.h"

#include <fmt/core.h>

#include "framework/foundation/runtime/global_logger.h"
#include "platform/modules/module_metadata.h"

namespace shell {
namespace HotfixMeta {

std::span<const std::string> metadatas() {
    // The client's modules from the bottom up; the framework's own name, last, carries the manifest of "assets", the
    // layer that game code is started by.
    static const std::string names[] = {"platform.dll", "foundation.dll", "runtime.dll", "ui.dll",
                                        "entity.dll",   "shell.dll",      "keln.dll"};
    return names;
}

int32_t load_metadata(platform::Bytes buffer, std::string meta) {
    const platform::MetadataResult result = platform::RegisterMetadata(buffer);
    if (result != platform::MetadataResult::Ok) {
        keln::GlobalLogger::Error(fmt::format("load meta {0} fail, err:{1}", meta, platform::ToString(result)));
    }
    return static_cast<int32_t>(result);
}

keln::UpLoadHotfixMetaCallback GetMetaUploader() { return keln::UpLoadHotfixMetaCallback(&load_metadata); }

}  // namespace HotfixMeta
}  // namespace shell
