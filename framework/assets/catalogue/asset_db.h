#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/assets/catalogue/asset.h"
#include "framework/assets/catalogue/sheet_index.h"
#include "framework/assets/catalogue/version_data.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/simple_event.h"

namespace keln {

class LoadQueue;

/// The hash of a kind is its value.
struct AssetTypeComparer {
    size_t operator()(AssetType type) const noexcept { return static_cast<size_t>(static_cast<int32_t>(type)); }
};

/// The records of one kind, by id and by guid; the first record wins each index. Iterates in insertion order while
/// nothing was removed. Owned by its catalogue. Main thread.
class AssetSheet {
public:
    /// Ids to record slots, and guids to their records. Both offer `reserve(count)`.
    using IdMap = SheetIndex<std::string, size_t, std::hash<std::string_view>>;
    using GuidMap = SheetIndex<HashCode, std::shared_ptr<Asset>>;
    using AssetMapReserveCallback = std::function<void(IdMap& map, GuidMap& guids, int32_t capacity)>;

    AssetSheet(AssetType t, AssetDB* mgt) : type_(t), db_(mgt) {}

    AssetType type() const { return type_; }
    int32_t size() const { return static_cast<int32_t>(map_.size()); }
    AssetDB* db() const { return db_; }

    /// Logs an id or guid conflict to the engine's error log and keeps the held record.
    void Add(const std::shared_ptr<Asset>& asset);
    /// `Add` of each in order, with their keys looked up together.
    void AddRange(std::span<const std::shared_ptr<Asset>> assets);
    void Remove(const std::string& id);
    bool Contains(const std::string& id) const { return map_.contains(id); }
    std::shared_ptr<Asset> SelectOne(const std::string& assetId) const;
    std::shared_ptr<Asset> SelectOne(const HashCode& guid) const;
    template <class T>
    std::shared_ptr<T> SelectOne(const std::string& assetId) const {
        return std::dynamic_pointer_cast<T>(SelectOne(assetId));
    }
    template <class T>
    std::shared_ptr<T> SelectOne(const HashCode& guid) const {
        return std::dynamic_pointer_cast<T>(SelectOne(guid));
    }
    template <class T, class Predicate>
    std::shared_ptr<T> SelectOneWhere(Predicate predicate) const {
        for (const auto& asset : records_) {
            if (auto typed = std::dynamic_pointer_cast<T>(asset); typed && predicate(*typed)) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> ToArray() const {
        std::vector<std::shared_ptr<T>> result;
        ForEach<T>([&](const std::shared_ptr<T>& asset) { result.push_back(asset); });
        return result;
    }
    template <class T, class Action>
    void ForEach(Action action) const {
        for (const auto& asset : Snapshot()) {
            if (auto typed = std::dynamic_pointer_cast<T>(asset)) action(typed);
        }
    }
    /// The records in order.
    std::vector<std::shared_ptr<Asset>> Snapshot() const;

    /// Passes the capacity to `reserveCB` when one is set.
    void Reserve(int32_t capacity);
    void ReleaseAsset(AssetLife bottomline);
    void UnloadUnusedAssets();
    void DestoryAssets();

    static AssetMapReserveCallback& reserveCB();

private:
    void Enter(const std::shared_ptr<Asset>& asset, std::string id, uint64_t idCode);

    AssetType type_;
    AssetDB* db_;
    /// Slots in insertion order; a removed record leaves an empty slot.
    std::vector<std::shared_ptr<Asset>> records_;
    IdMap map_;
    GuidMap guids_;
};

/// Which record class each kind gets, in the order of the catalogue's sheets.
namespace AssetFactory {
using CreateCallback = std::function<std::shared_ptr<Asset>()>;

/// Throws `ArgumentError` for a kind that has a class already.
void Register(AssetType type, CreateCallback create);
/// Gives a kind that has a class another one, as a higher layer does for the stand-in classes below it; records made
/// before keep their class. Throws `ArgumentError` for a kind without a class.
void Replace(AssetType type, CreateCallback create);
template <class T>
void register_(AssetType type) {
    Register(type, [] { return std::make_shared<T>(); });
}
/// A new empty record, or null after logging "he given key [{0}] was not present in the dictionary!".
std::shared_ptr<Asset> Create(AssetType type);
/// The registered kinds in registration order.
const std::vector<AssetType>& GetTypes();
/// The kinds that the release walks visit, in order.
const std::vector<AssetType>& releasable_types();
/// The kinds whose records are files of their own.
const std::vector<AssetType>& fileAssetTables();
}  // namespace AssetFactory

/// The sizes of the catalogue's blocks as last decoded, with which the writer pre-sizes its buffers.
struct AssetBufferSize {
    int32_t strings = 0;
    int32_t datas = 0;
    int32_t total = 0;
};

/// The table of every asset the game can use, one sheet per kind. One catalogue is current at a time; records of a
/// replaced one stay alive while anything holds them. Made through `std::make_shared`, so that records can reach it
/// weakly. Main thread.
class AssetDB : public StreamLoadCounter, public std::enable_shared_from_this<AssetDB> {
public:
    static constexpr uint32_t MAGIC_CODE = 0xAB4FF4BA;
    static constexpr int32_t ENCODE_VERSION = 3;
    static constexpr std::string_view MAGIC_HEAD = "ver";
    static constexpr int32_t LOAD_QUAUD_COUNT = 20;

    /// One empty sheet per registered kind.
    AssetDB();
    AssetDB(const AssetDB&) = delete;
    AssetDB& operator=(const AssetDB&) = delete;

    bool partRead = false;
    AssetBufferSize bufferSize;
    StoragePath storage = StoragePath::Persist;
    VersionData version;
    int64_t versionCode = 0;

    static std::shared_ptr<AssetDB> instance();
    static void SetInstance(const std::shared_ptr<AssetDB>& value);
    std::shared_ptr<AssetDB> MakeCurrent();

    /// Null for a kind without a sheet.
    AssetSheet* Sheet(AssetType type);
    const AssetSheet* Sheet(AssetType type) const;
    /// Throws `ArgumentError` for a kind without a sheet.
    void Add(AssetType type, const std::shared_ptr<Asset>& asset);
    std::shared_ptr<Asset> SelectOne(AssetType type, const std::string& id) const;
    template <class T>
    std::shared_ptr<T> SelectOne(AssetType type, const std::string& id) const {
        return std::dynamic_pointer_cast<T>(SelectOne(type, id));
    }
    /// In registration order.
    const std::vector<std::unique_ptr<AssetSheet>>& sheets() const { return sheets_; }

    AssetDB& SetStorage(StoragePath value) {
        storage = value;
        return *this;
    }
    AssetDB& SetVersion(VersionData value) {
        version = value;
        return *this;
    }

    /// To the cache "bundle.ver", or to `file`. Throws "can not save a part read db" for a filtered catalogue.
    AssetDB& Write();
    AssetDB& Write(const std::string& file);
    /// Every record's `Destory`, bundles last.
    void DestoryAssets();

    static void FreeMemory(AssetLife life);
    static void UnloadUnusedAssets();
    /// Writes the current catalogue when files were downloaded since it was last saved.
    static void SaveIfDirty();

    static AssetReadMode readMode();
    static void setReadMode(AssetReadMode mode);
    /// The download queue of catalogue files and bundles, with 20 slots, and a second one of 1 slot for scripts.
    static LoadQueue& loader();
    static LoadQueue& background();
    static SimpleEvent<>& onAssetManagerUpdate();

private:
    std::vector<std::unique_ptr<AssetSheet>> sheets_;
    std::unordered_map<AssetType, AssetSheet*, AssetTypeComparer> byType_;
};

}  // namespace keln
