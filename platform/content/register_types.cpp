#include "platform/register_types.h"

#include "platform/content/object_files.h"
#include "platform/content/resources.h"
#include "platform/content/text_asset.h"
#include "platform/reflect/registration.h"

namespace platform {
namespace {

using OptionalMode = std::optional<LoadMode>;

void RegisterKinds() {
    RegisterAssetKind({".prefab"}, &DecodeJson, &BuildTemplate);
    RegisterAssetKind({".asset"}, &DecodeJson, &BuildDataObject);
    RegisterAssetKind({".txt", ".json", ".bytes"},
                      [](AssetEntry& entry) { entry.Add(Create<TextAsset>(std::string(AsText(entry.bytes())))); });
}

void RegisterRequests(Module& module) {
    RegisterClass<LoadRequest, Operation>(module, "platform.LoadRequest").Property("progress", &LoadRequest::progress);
    RegisterClass<BundleRequest, LoadRequest>(module, "platform.BundleRequest")
        .Property("bundle", &BundleRequest::bundle);
    RegisterClass<AssetRequest, LoadRequest>(module, "platform.AssetRequest").Property("asset", &AssetRequest::asset);
}

void RegisterBundle(Module& module) {
    RegisterEnum<LoadMode>(module, "platform.LoadMode",
                           {{"Single", LoadMode::Single}, {"Additive", LoadMode::Additive}});
    RegisterClass<Bundle, Object>(module, "platform.Bundle")
        .Method("Contains", &Bundle::Contains)
        .Method("Load",
                [](Bundle& bundle, std::string_view address, const Type& type) { return bundle.Load(address, type); })
        .Method("LoadAsync", &Bundle::LoadAsync)
        .Method("LoadScene", [](Bundle& bundle, std::string_view path,
                                OptionalMode mode) { return bundle.LoadScene(path, mode.value_or(LoadMode::Single)); })
        .Method("Unload", &Bundle::Unload)
        .StaticMethod("OpenFile", &Bundle::OpenFile)
        .StaticMethod("OpenFileAsync", &Bundle::OpenFileAsync)
        .StaticMethod("OpenMemory", &Bundle::OpenMemory)
        .StaticMethod("OpenMemoryAsync", &Bundle::OpenMemoryAsync)
        .StaticMethod("AllOpen", &Bundle::AllOpen)
        .StaticMethod("Find", &Bundle::Find);
    RegisterStatic(module, "platform.Resources")
        .StaticMethod("Load", [](std::string_view address, const Type& type) { return Resources::Load(address, type); })
        .StaticMethod("LoadScene", [](std::string_view path, OptionalMode mode) {
            return Resources::LoadScene(path, mode.value_or(LoadMode::Single));
        });
}

}  // namespace

void RegisterContentTypes(Module& module) {
    RegisterKinds();
    RegisterRequests(module);
    RegisterBundle(module);
    RegisterClass<TextAsset, Object>(module, "platform.TextAsset")
        .Property("text", &TextAsset::text)
        .Property("bytes", &TextAsset::bytes);
}

}  // namespace platform
