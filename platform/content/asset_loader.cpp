#include "platform/content/asset_loader.h"

#include "platform/content/bundle.h"
#include "platform/content/fault_place.h"
#include "platform/core/scope_exit.h"

namespace platform {
namespace {

/// How many entries may wait for one another on the stack. What is left for later does not count.
constexpr int kMaxDepth = 16;

}  // namespace

AssetLoader::~AssetLoader() {
    for (const auto& entry : entries_) {
        if (entry->bundle_) entry->bundle_->Forget(entry->path_, *entry->objects_);
        entry->objects_->DestroyAll();
    }
}

Ref<Object> AssetLoader::Find(Bundle& bundle, AssetAddress address, const Type& type, const AssetBuilder& decoded) {
    if (const AssetObjects* loaded = bundle.Loaded(address)) return loaded->Find(address.name, type);

    // The bundle knows of the objects from the start, so that a reference back to this entry finds them.
    AssetEntry& entry = Begin(bundle, address.path);
    bundle.Keep(entry.path_, entry.objects_);
    Build(entry, decoded);
    return entry.objects_->Find(address.name, type);
}

void AssetLoader::BuildDetached(Bundle& bundle, std::string_view path, const AssetBuilder& builder) {
    Build(Begin(bundle, path), builder);
}

void AssetLoader::Finish() {
    for (; !steps_.empty(); steps_.pop_front()) At(steps_.front().entry->path_, steps_.front().action);
    entries_.clear();
}

AssetEntry& AssetLoader::Begin(Bundle& bundle, std::string_view path) {
    return *entries_.emplace_back(std::unique_ptr<AssetEntry>(new AssetEntry(*this, bundle, path)));
}

void AssetLoader::Build(AssetEntry& entry, const AssetBuilder& decoded) {
    ++depth_;
    const ScopeExit leave([&] { --depth_; });
    At(entry.path_, [&] {
        if (depth_ > kMaxDepth) throw FormatError("Too many assets wait for one another");
        const AssetBuilder builder = decoded ? decoded : DecoderFor(entry.path_)(entry.bytes_);
        builder(entry);
    });
}

}  // namespace platform
