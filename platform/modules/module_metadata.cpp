#include "platform/modules/module_metadata.h"

#include <algorithm>

#include "platform/json/json.h"
#include "platform/modules/code_modules.h"

namespace platform {
namespace {

bool IsManifest(const Json& json) {
    return json["module"].isText() && json["interfaceVersion"].kind() == Json::Kind::Integer &&
           json["types"].isArray() && std::ranges::all_of(json["types"].items(), &Json::isText);
}

}  // namespace

std::string_view ToString(MetadataResult result) {
    switch (result) {
        case MetadataResult::Ok:
            return "Ok";
        case MetadataResult::BadImage:
            return "BadImage";
        case MetadataResult::UnknownModule:
            return "UnknownModule";
        case MetadataResult::Mismatch:
            return "Mismatch";
    }
    return "Unknown";
}

Bytes WriteMetadata(const Module& module) {
    Json types = Json::Array();
    for (const Type* type : module.types()) types.Add(type->fullName());
    const std::string text =
        Json::Object({{"module", module.name()}, {"interfaceVersion", kModuleInterfaceVersion}, {"types", types}})
            .ToString();
    return {text.begin(), text.end()};
}

MetadataResult RegisterMetadata(ByteSpan manifest) {
    const Json json = Json::TryParse(AsText(manifest));
    if (!IsManifest(json)) return MetadataResult::BadImage;

    const Module* module = Module::Find(json["module"].AsText());
    if (!module || std::ranges::count(CodeModules::Loaded(), module) != 0) return MetadataResult::UnknownModule;

    const auto isPresent = [&](const Json& name) { return module->FindType(name.AsText()) != nullptr; };
    const bool matches = json["interfaceVersion"].AsInt64() == kModuleInterfaceVersion &&
                         std::ranges::all_of(json["types"].items(), isPresent);
    return matches ? MetadataResult::Ok : MetadataResult::Mismatch;
}

}  // namespace platform
