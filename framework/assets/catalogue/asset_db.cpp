#include "framework/assets/catalogue/asset_db.h"

#include <fmt/core.h>

#include <array>

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/catalogue/asset_utils.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/load_queue.h"
#include "platform/core/error.h"
#include "platform/core/log.h"

namespace keln {

// ---- AssetSheet ----

namespace {
void LogConflict(const AssetSheet& sheet, std::string_view what, std::string_view key, const Asset& added,
                 const Asset& held) {
    Log::Error(fmt::format("Table {} Error: , Asset.{} [{}] conflict \r\n{}\r\n{}", AssetTypeName(sheet.type()), what,
                           key, added.file, held.file));
}
}  // namespace

void AssetSheet::Add(const std::shared_ptr<Asset>& asset) {
    std::string id = asset->id();
    const uint64_t code = IdMap::CodeOf(id);
    Enter(asset, std::move(id), code);
}

void AssetSheet::AddRange(std::span<const std::shared_ptr<Asset>> assets) {
    // A catalogue's sheet is far larger than the core's cache, so each look-up would wait for memory: the slots of the
    // records a few places ahead are asked for while a record is entered.
    constexpr size_t kGroup = 64, kAhead = 16;
    std::array<std::string, kGroup> ids;
    std::array<uint64_t, kGroup> idCodes;
    std::array<std::optional<uint64_t>, kGroup> guidCodes;
    for (size_t first = 0; first < assets.size(); first += kGroup) {
        const size_t count = std::min(kGroup, assets.size() - first);
        for (size_t i = 0; i < count; ++i) {
            const Asset& asset = *assets[first + i];
            ids[i] = asset.id();
            idCodes[i] = IdMap::CodeOf(ids[i]);
            HashCode guid;
            guidCodes[i] = asset.GetGuid(guid) && !guid.Empty() ? std::optional(GuidMap::CodeOf(guid)) : std::nullopt;
        }
        for (size_t i = 0; i < count + kAhead; ++i) {
            if (i < count) {
                map_.Prefetch(idCodes[i]);
                if (guidCodes[i]) guids_.Prefetch(*guidCodes[i]);
            }
            if (const size_t j = i - kAhead; i >= kAhead) Enter(assets[first + j], std::move(ids[j]), idCodes[j]);
        }
    }
}

void AssetSheet::Enter(const std::shared_ptr<Asset>& asset, std::string id, uint64_t idCode) {
    // One look-up: the key is left alone when it is already there.
    if (const auto [slot, added] = map_.try_emplace(idCode, std::move(id), records_.size()); !added) {
        LogConflict(*this, "id", slot->key, *asset, *records_[slot->value]);
    } else {
        if (db_) asset->setDb(db_->weak_from_this());
        records_.push_back(asset);
    }
    HashCode guid;
    if (asset->GetGuid(guid) && !guid.Empty()) {
        const auto [slot, added] = guids_.try_emplace(guid, asset);
        if (!added) LogConflict(*this, "guid", guid.ToString(), *asset, *slot->value);
    }
}

void AssetSheet::Remove(const std::string& id) {
    auto* const found = map_.find(id);
    if (!found) return;
    std::shared_ptr<Asset> asset = std::move(records_[found->value]);
    map_.erase(found);
    HashCode guid;
    // The guid may belong to another record that won it: only this record's own entry goes.
    if (asset->GetGuid(guid) && !guid.Empty()) {
        if (auto* const entry = guids_.find(guid); entry && entry->value == asset) guids_.erase(entry);
    }
    // Compact once the holes are as many as the records, so that slots stay dense.
    if (records_.size() > 2 * map_.size() + 16) {
        std::vector<std::shared_ptr<Asset>> dense;
        dense.reserve(map_.size());
        for (auto& record : records_) {
            if (!record) continue;
            map_.try_emplace(record->id(), 0).first->value = dense.size();
            dense.push_back(std::move(record));
        }
        records_ = std::move(dense);
    }
}

std::shared_ptr<Asset> AssetSheet::SelectOne(const std::string& assetId) const {
    const auto* found = map_.find(assetId);
    return found ? records_[found->value] : nullptr;
}

std::shared_ptr<Asset> AssetSheet::SelectOne(const HashCode& guid) const {
    const auto* found = guids_.find(guid);
    return found ? found->value : nullptr;
}

std::vector<std::shared_ptr<Asset>> AssetSheet::Snapshot() const {
    std::vector<std::shared_ptr<Asset>> list;
    list.reserve(map_.size());
    for (const auto& record : records_) {
        if (record) list.push_back(record);
    }
    return list;
}

AssetSheet::AssetMapReserveCallback& AssetSheet::reserveCB() {
    static AssetMapReserveCallback callback;
    return callback;
}

void AssetSheet::Reserve(int32_t capacity) {
    // The sheet's own slots are always grown once; the maps as the installed callback decides.
    records_.reserve(records_.size() + static_cast<size_t>(std::max(capacity, 0)));
    if (reserveCB()) reserveCB()(map_, guids_, capacity);
}

void AssetSheet::ReleaseAsset(AssetLife bottomline) {
    // Over a copy: a release may drop records that a listener removes.
    for (const auto& record : Snapshot()) {
        if (auto* releasable = dynamic_cast<IReleasableAsset*>(record.get())) releasable->ReleaseAsset(bottomline);
    }
}

void AssetSheet::UnloadUnusedAssets() {
    for (const auto& record : Snapshot()) {
        if (auto* releasable = dynamic_cast<IReleasableAsset*>(record.get())) releasable->UnloadIfNotUsed();
    }
}

void AssetSheet::DestoryAssets() {
    for (const auto& record : Snapshot()) record->Destory();
}

// ---- AssetFactory ----

namespace AssetFactory {
namespace {
struct Registry {
    std::unordered_map<AssetType, CreateCallback, AssetTypeComparer> create;
    std::vector<AssetType> order;
};

Registry& registry();

void Put(Registry& r, AssetType type, CreateCallback create) {
    if (!r.create.try_emplace(type, std::move(create)).second) {
        throw ArgumentError(
            fmt::format("An item with the same key has already been added. Key: {}", AssetTypeName(type)));
    }
    r.order.push_back(type);
}

template <class T>
void Put(Registry& r, AssetType type) {
    Put(r, type, [] { return std::make_shared<T>(); });
}

Registry& registry() {
    static Registry r = [] {
        Registry built;
        Put<Asset_Audio>(built, AssetType::Audio);
        Put<Asset_Model>(built, AssetType::Fbx);
        Put<Asset_Texture>(built, AssetType::Texture);
        Put<Asset_Sprite>(built, AssetType::Sprite);
        Put<Asset_Material>(built, AssetType::Material);
        Put<Asset_Animator>(built, AssetType::Animator);
        Put<Asset_Animation>(built, AssetType::Animation);
        Put<Asset_Prefab>(built, AssetType::Prefab);
        Put<Asset_Shader>(built, AssetType::Shader);
        Put<Asset_Bundle>(built, AssetType::Bundle);
        Put<Asset_Scene>(built, AssetType::Scene);
        Put<Asset_EngineAsset>(built, AssetType::EngineAsset);
        Put<MachineFileAsset>(built, AssetType::Machine);
        Put<Asset_Tree>(built, AssetType::Tree);
        Put<Asset_Diagram>(built, AssetType::Diagram);
        Put<Asset_Lang>(built, AssetType::Lang);
        Put<Asset_Icon>(built, AssetType::Icon);
        Put<Asset_Font>(built, AssetType::Font);
        Put<Asset_Video>(built, AssetType::Video);
        Put<Asset_Lua>(built, AssetType::Lua);
        Put<Asset_RawVideo>(built, AssetType::RawVideo);
        Put<Asset_Buffer>(built, AssetType::Buffer);
        Put<Asset_SpriteAltas>(built, AssetType::SpriteAtlas);
        Put<Asset_Hotfix>(built, AssetType::Hotfix);
        return built;
    }();
    return r;
}
}  // namespace

void Register(AssetType type, CreateCallback create) { Put(registry(), type, std::move(create)); }

void Replace(AssetType type, CreateCallback create) {
    const auto found = registry().create.find(type);
    if (found == registry().create.end()) {
        throw ArgumentError(fmt::format("The given key '{}' was not present in the dictionary.", AssetTypeName(type)));
    }
    found->second = std::move(create);
}

std::shared_ptr<Asset> Create(AssetType type) {
    const auto& map = registry().create;
    const auto found = map.find(type);
    if (found == map.end()) {
        GlobalLogger::Error(fmt::format("he given key [{}] was not present in the dictionary!", AssetTypeName(type)));
        return nullptr;
    }
    return found->second();
}

const std::vector<AssetType>& GetTypes() { return registry().order; }

const std::vector<AssetType>& releasable_types() {
    static const std::vector<AssetType> kinds = {AssetType::Prefab,    AssetType::Material,    AssetType::Texture,
                                                 AssetType::Fbx,       AssetType::Sprite,      AssetType::Audio,
                                                 AssetType::Animation, AssetType::EngineAsset, AssetType::Video};
    return kinds;
}

const std::vector<AssetType>& fileAssetTables() {
    static const std::vector<AssetType> kinds = {AssetType::Bundle, AssetType::Video, AssetType::Lang,
                                                 AssetType::Lua,    AssetType::Tree,  AssetType::Machine,
                                                 AssetType::Buffer, AssetType::Hotfix};
    return kinds;
}
}  // namespace AssetFactory

// ---- AssetDB ----

namespace {
struct ClassState {
    std::shared_ptr<AssetDB> instance;
    AssetReadMode readMode = AssetReadMode::AssetDataBase;
    SimpleEvent<> onAssetManagerUpdate;
};
ClassState& classState() {
    static ClassState state;
    return state;
}
}  // namespace

AssetDB::AssetDB() {
    for (const AssetType type : AssetFactory::GetTypes()) {
        sheets_.push_back(std::make_unique<AssetSheet>(type, this));
        byType_.emplace(type, sheets_.back().get());
    }
}

std::shared_ptr<AssetDB> AssetDB::instance() { return classState().instance; }

void AssetDB::SetInstance(const std::shared_ptr<AssetDB>& value) {
    ClassState& state = classState();
    if (state.instance == value) return;
    Asset::ClearLoading();
    AssetUtils::ResetAddressBook();
    state.instance = value;
    state.onAssetManagerUpdate.Invoke();
}

std::shared_ptr<AssetDB> AssetDB::MakeCurrent() {
    auto self = shared_from_this();
    SetInstance(self);
    return self;
}

AssetSheet* AssetDB::Sheet(AssetType type) {
    const auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

const AssetSheet* AssetDB::Sheet(AssetType type) const {
    const auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

void AssetDB::Add(AssetType type, const std::shared_ptr<Asset>& asset) {
    AssetSheet* sheet = Sheet(type);
    if (!sheet) throw ArgumentError(fmt::format("no sheet of {}", AssetTypeName(type)));
    sheet->Add(asset);
}

std::shared_ptr<Asset> AssetDB::SelectOne(AssetType type, const std::string& id) const {
    const AssetSheet* sheet = Sheet(type);
    return sheet ? sheet->SelectOne(id) : nullptr;
}

AssetDB& AssetDB::Write() { return Write(HotfixDll::currentBundleFile()); }

AssetDB& AssetDB::Write(const std::string& file) {
    AssetDBWriter{file, this}.Write();
    return *this;
}

void AssetDB::DestoryAssets() {
    for (const auto& sheet : sheets_) {
        if (sheet->type() != AssetType::Bundle) sheet->DestoryAssets();
    }
    if (AssetSheet* bundles = Sheet(AssetType::Bundle)) bundles->DestoryAssets();
}

void AssetDB::FreeMemory(AssetLife life) {
    const auto db = instance();
    if (!db) return;
    for (const AssetType type : AssetFactory::releasable_types()) {
        if (AssetSheet* sheet = db->Sheet(type)) sheet->ReleaseAsset(life);
    }
}

void AssetDB::UnloadUnusedAssets() {
    const auto db = instance();
    if (!db) return;
    for (const AssetType type : AssetFactory::releasable_types()) {
        if (AssetSheet* sheet = db->Sheet(type)) sheet->UnloadUnusedAssets();
    }
}

void AssetDB::SaveIfDirty() {
    const auto db = instance();
    if (!db || db->streamLoaded == 0) return;
    db->streamLoaded = 0;
    db->Write();
}

AssetReadMode AssetDB::readMode() { return classState().readMode; }
void AssetDB::setReadMode(AssetReadMode mode) { classState().readMode = mode; }

// Shared, as the queue hands itself to its requests.
LoadQueue& AssetDB::loader() {
    static const std::shared_ptr<LoadQueue> queue = LoadQueue::Create(LOAD_QUAUD_COUNT);
    return *queue;
}

LoadQueue& AssetDB::background() {
    static const std::shared_ptr<LoadQueue> queue = LoadQueue::Create(1);
    return *queue;
}

SimpleEvent<>& AssetDB::onAssetManagerUpdate() { return classState().onAssetManagerUpdate; }

}  // namespace keln
