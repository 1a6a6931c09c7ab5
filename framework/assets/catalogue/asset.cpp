#include "framework/assets/catalogue/asset.h"

#include <fmt/core.h>

#include <unordered_set>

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

std::string Asset::GetRootDirectory(AssetStorge storge) {
    return storge == AssetStorge::Stream ? FileTools::streamAssetAssetsPath() : FileTools::persistentCachePath();
}

namespace {
// Ordered by nothing a caller sees: it is only asked whether a record is in it.
std::unordered_set<const Asset*>& loading() {
    static std::unordered_set<const Asset*> set;
    return set;
}
}  // namespace

void Asset::ClearLoading() { loading().clear(); }
bool Asset::IsLoading(const Asset* asset) { return loading().contains(asset); }
void Asset::SetLoading(Asset* asset, bool on) {
    if (on) {
        loading().insert(asset);
    } else {
        loading().erase(asset);
    }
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
