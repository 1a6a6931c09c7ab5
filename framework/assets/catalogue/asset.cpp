#include "framework/assets/catalogue/asset.h"

#include <fmt/core.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/assets/catalogue/asset_db.h"
#include "framework/foundation/runtime/file_tools.h"
#include "platform/core/error.h"

namespace keln {

const std::string& AssetReadContext::ReadString() const {
    const int32_t index = ba->ReadInt();
    if (index < 0 || index >= static_cast<int32_t>(strings.size())) {
        throw OutOfRangeError(fmt::format("string {} of a table of {}", index, strings.size()));
    }
    return strings[static_cast<size_t>(index)];
}

const std::string& Asset::name() const {
    if (!name_) name_ = std::string(FileTools::GetFileName(file));
    return *name_;
}

bool Asset::GetGuid(HashCode& guid) const {
    guid = HashCode::Zero;
    return false;
}

std::string Asset::GetRootDirectory(AssetStorge storage) {
    switch (storage) {
        case AssetStorge::Stream:
            return FileTools::streamAssetAssetsPath();
        case AssetStorge::Persist:
        case AssetStorge::Remote:
            return FileTools::persistentCachePath();
    }
    throw ArgumentOutOfRangeError("storage", fmt::format("storage {} is out of range", static_cast<int32_t>(storage)));
}

namespace {
/// Each entry remembers who put it there last, so that a late release of an older load leaves a newer one's entry,
/// and when it came, so that reports list the set in a stable order.
struct LoadingEntry {
    uint64_t ticket;
    uint64_t order;
};

struct LoadingSet {
    std::unordered_map<const Asset*, LoadingEntry> entries;
    uint64_t next = 0;

    /// A lock takes over an entry that is there already; a plain add leaves it as it is.
    uint64_t Add(const Asset* asset, bool takeOver) {
        const uint64_t ticket = ++next;
        const auto [entry, added] = entries.try_emplace(asset, LoadingEntry{ticket, ticket});
        if (!added && takeOver) entry->second.ticket = ticket;
        return ticket;
    }
};

LoadingSet& loading() {
    static LoadingSet set;
    return set;
}
}  // namespace

void Asset::AddLoading(const Asset* asset) { loading().Add(asset, false); }
void Asset::RemoveLoading(const Asset* asset) { loading().entries.erase(asset); }
void Asset::ClearLoading() { loading().entries.clear(); }
bool Asset::IsLoading(const Asset* asset) { return loading().entries.contains(asset); }
int32_t Asset::loadingCount() { return static_cast<int32_t>(loading().entries.size()); }

std::string Asset::GetLoadingObject() {
    std::vector<std::pair<uint64_t, const Asset*>> ordered;
    ordered.reserve(loading().entries.size());
    for (const auto& [asset, entry] : loading().entries) ordered.emplace_back(entry.order, asset);
    std::sort(ordered.begin(), ordered.end());
    std::string text;
    for (const auto& [order, asset] : ordered) text += fmt::format("loading: {}\r\n", asset->ToString());
    return text;
}

Asset::loading_lock::loading_lock(const Asset& asset) : asset_(&asset), ticket_(loading().Add(&asset, true)) {}

void Asset::loading_lock::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    auto& entries = loading().entries;
    const auto held = entries.find(asset_);
    if (held != entries.end() && held->second.ticket == ticket_) entries.erase(held);
}

ByteWriter Asset::BeginRecord() const {
    ByteWriter record;
    record.WriteInt(static_cast<int32_t>(type()));
    return record;
}

void Asset::AppendRecord(AssetWriteContext& context, ByteWriter& record) const { context.sheet->WriteChild(record); }

void AddressAsset::ReadBytes(AssetReadContext& context) {
    file = context.ReadString();
    bundleName = context.ReadString();
    guid = context.ba->ReadHash();
}

void AddressAsset::WriteBytes(AssetWriteContext& context) {
    ByteWriter record = BeginRecord();
    context.WriteString(record, file);
    context.WriteString(record, bundleName);
    record.WriteHash(guid);
    AppendRecord(context, record);
}

std::shared_ptr<Asset_Bundle> AddressAsset::bundle() const {
    if (auto held = bundle_.lock()) return held;
    const auto owner = db();
    if (!owner) return nullptr;
    auto found = owner->SelectOne<Asset_Bundle>(AssetType::Bundle, bundleName);
    bundle_ = found;
    return found;
}

}  // namespace keln

namespace keln {

Ref<Bundle> AddressAsset::GetNativeBundle() const {
    const auto held = bundle();
    return held ? held->nativeBundle : nullptr;
}

void AddressAsset::FindRelativeBundleData(BundleCollection& to) const {
    if (const auto held = bundle()) held->FindRelatedBundleData(to);
}

}  // namespace keln
