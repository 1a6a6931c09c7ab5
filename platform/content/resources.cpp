#include "platform/content/resources.h"

#include <fmt/core.h>

#include "platform/content/packed_file.h"
#include "platform/core/error.h"
#include "platform/device/device.h"

namespace platform::Resources {
namespace {

std::string BundlePath() { return fmt::format("{}/{}", Device::packedPath(), kFileName); }

Ref<Bundle> GetBundle() {
    static Ref<Bundle> bundle;
    if (!bundle && !Device::packedPath().empty() && PackedFileExists(BundlePath()))
        bundle = Bundle::OpenFile(BundlePath());
    return bundle;
}

/// The entries that are `stem` and one extension, which a kind of asset has.
std::vector<std::string> PathsWithStem(const BundleFile& file, std::string_view stem) {
    std::vector<std::string> paths;
    const std::string prefix = std::string(stem) + ".";
    for (auto entry = file.entries().lower_bound(prefix);
         entry != file.entries().end() && entry->first.starts_with(prefix); ++entry) {
        const std::string& path = entry->first;
        if (stem.size() + ExtensionOf(path).size() == path.size() && HasAssetKind(path)) paths.push_back(path);
    }
    return paths;
}

}  // namespace

Ref<Object> Load(std::string_view address, const Type& type) {
    const Ref<Bundle> bundle = GetBundle();
    if (!bundle) return nullptr;
    const std::string_view stem = AssetAddress(address).path;
    if (bundle->Contains(stem)) return bundle->Load(address, type);
    for (std::string& path : PathsWithStem(*bundle->file(), stem)) {
        if (const Ref<Object> found = bundle->Load(path.append(address.substr(stem.size())), type)) return found;
    }
    return nullptr;
}

Ref<Scene> LoadScene(std::string_view path, LoadMode mode) {
    const Ref<Bundle> bundle = GetBundle();
    if (!bundle) throw IoError(fmt::format("Cannot load {}: {} is missing or damaged", path, BundlePath()));
    return bundle->LoadScene(path, mode);
}

}  // namespace platform::Resources
