/*
 * Keeps two registries: decoders by file extension, and getters of built-in objects by name. Every
 * kind is stored in the same form, a decoder that takes the bytes and returns the builder to be
 * run on the entry.
 */
#include "platform/content/asset_kind.h"

#include <fmt/core.h>

#include <map>

#include "platform/content/asset_path.h"
#include "platform/core/error.h"
#include "platform/core/text.h"

namespace platform {
namespace {

// Created on first use, so registration does not depend on the order in which static objects are
// set up. The comparison makes ".PNG" and ".png" one key.
std::map<std::string, AssetDecoder, LessIgnoreCase>& Kinds() {
    static std::map<std::string, AssetDecoder, LessIgnoreCase> kinds;
    return kinds;
}

auto& BuiltInAssets() {
    static std::map<std::string, Ref<Object> (*)(), std::less<>> assets;
    return assets;
}

}  // namespace

void detail::AddAssetKind(std::initializer_list<std::string_view> extensions, const AssetDecoder& decoder) {
    for (const std::string_view extension : extensions) {
        if (!Kinds().emplace(extension, decoder).second)
            throw ArgumentError(fmt::format("{} already has a kind of asset", extension));
    }
}

void RegisterAssetKind(std::initializer_list<std::string_view> extensions, void (*build)(AssetEntry&)) {
    // Nothing is decoded: the builder reads the bytes from the entry itself.
    detail::AddAssetKind(extensions, [build](ByteSpan) { return AssetBuilder(build); });
}

// Stores the getter, which runs at each lookup, not the object. The first registration of a name
// stays.
void RegisterBuiltInAsset(std::string_view name, Ref<Object> (*get)()) { BuiltInAssets().emplace(name, get); }

Ref<Object> FindBuiltInAsset(std::string_view name) {
    const auto found = BuiltInAssets().find(name);
    return found == BuiltInAssets().end() ? nullptr : found->second();
}

Json DecodeJson(ByteSpan bytes) {
    Json json = Json::Parse(AsText(bytes));
    if (!json.isObject()) throw FormatError("Expected a JSON object");
    return json;
}

bool HasAssetKind(std::string_view path) { return Kinds().contains(ExtensionOf(path)); }

AssetDecoder DecoderFor(std::string_view path) {
    if (const auto kind = Kinds().find(ExtensionOf(path)); kind != Kinds().end()) return kind->second;
    // The fault comes when the decoder runs, not at the lookup, so it is reported like any other
    // decoding fault.
    return [](ByteSpan) -> AssetBuilder { throw FormatError("No kind of asset has this extension"); };
}

}  // namespace platform
