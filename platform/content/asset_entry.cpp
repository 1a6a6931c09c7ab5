/*
 * Connects one entry under construction with the load it belongs to. Objects made from its bytes
 * are collected by name, and references in its data are turned into objects: built-in ones, ones
 * of this entry, or ones that the loader finds or builds from an open bundle. Reading fields goes
 * through the same `Resolve`, by way of `ResolverOf`.
 */
#include "platform/content/asset_entry.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/content/asset_kind.h"
#include "platform/content/asset_loader.h"
#include "platform/content/asset_path.h"
#include "platform/content/bundle.h"
#include "platform/content/fault_place.h"
#include "platform/json/record_mapping.h"

namespace platform {
namespace {

// Holds the entry by reference, so it must not outlive it.
ReferenceResolver ResolverOf(AssetEntry& entry) {
    return [&entry](std::string_view reference, const Type& type) { return entry.Resolve(reference, type); };
}

Ref<Bundle> BundleHolding(std::string_view path, Ref<Bundle> preferred) {
    // The entry's own bundle wins when several hold the same path.
    if (preferred->Contains(path)) return preferred;
    for (const Ref<Bundle> bundle : Bundle::AllOpen()) {
        if (bundle->Contains(path)) return bundle;
    }
    throw FormatError(fmt::format("No open bundle holds {}", path));
}

}  // namespace

// The path must be in the file, as the result of `Find` is dereferenced. `file_` is shared so that
// the view in `bytes_` stays valid, and is declared before it because it is used to set it.
AssetEntry::AssetEntry(AssetLoader& loader, Bundle& bundle, std::string_view path)
    : loader_(loader),
      bundle_(&bundle),
      file_(bundle.file()),
      path_(path),
      bytes_(*file_->Find(path)),
      objects_(std::make_shared<AssetObjects>()) {}

Json AssetEntry::settings() const {
    const std::string path = path_ + ".json";
    const ByteSpan* bytes = file_->Find(path);
    return bytes ? At(path, [&] { return DecodeJson(*bytes); }) : Json::Object();
}

void AssetEntry::AddObject(Ref<Object> object, std::string name) {
    // Must come before the next line, which moves `name` away.
    if (object->name().empty()) object->setName(name.empty() ? std::string(StemOf(path_)) : name);
    objects_->Add(std::move(name), object);
}

Ref<Object> AssetEntry::Resolve(std::string_view reference, const Type& type) {
    // A built-in of another type does not end the search: the reference is then tried as a path.
    if (const Ref<Object> builtIn = FindBuiltInAsset(reference); builtIn && type.FromObject(*builtIn)) return builtIn;
    const AssetAddress address(reference);
    // Within the entry only objects added so far are found.
    const Ref<Object> found = reference.starts_with('#')
                                  ? objects_->Find(address.name, type)
                                  : loader_.Find(*BundleHolding(address.path, bundle_), address, type);
    if (!found) throw FormatError(fmt::format("{} leads to no {}", reference, type.name()));
    return found;
}

void AssetEntry::Fill(const Value& target, const Json& fields) {
    FillRecordStrictly(target, fields, ResolverOf(*this));
}

Value AssetEntry::ReadValue(const Json& object, std::string_view key, const Type& type) {
    return ReadStrictly(object, key, type, ResolverOf(*this));
}

void AssetEntry::Later(Action step) { loader_.Later(*this, std::move(step)); }

void AllowOnlyKeys(const Json& object, std::initializer_list<std::string_view> keys) {
    if (!object.isObject()) throw FormatError("Expected a JSON object");
    for (const auto& [key, value] : object.members()) {
        if (std::ranges::find(keys, key) == keys.end()) throw FormatError(fmt::format("Unknown key {}", key));
    }
}

}  // namespace platform
