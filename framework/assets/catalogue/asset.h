#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/assets/catalogue/asset_type.h"
#include "framework/foundation/math/hash_code.h"
#include "framework/foundation/serialize/byte_reader.h"
#include "framework/foundation/serialize/byte_writer.h"
#include "framework/foundation/serialize/value_pool.h"
#include "platform/core/object.h"

namespace platform {
class Bundle;
}  // namespace platform

namespace keln {

class AssetDB;

/// What a record reads itself from: the catalogue's strings, its own record block (after the kind word) and the
/// data block around it.
struct AssetReadContext {
    std::vector<std::string> strings;
    IByteReader* ba = nullptr;
    IByteReader* datas = nullptr;

    /// A string-table reference; throws `OutOfRangeError` for an index outside the table.
    const std::string& ReadString() const;
};

/// What a record writes itself to: the writer's string pool and the block of its sheet, to which it appends its
/// record block as a child.
struct AssetWriteContext {
    ValuePool<std::string>* stringPool = nullptr;
    ByteWriter* sheet = nullptr;

    void WriteString(ByteWriter& to, const std::string& text) const { to.WriteInt(stringPool->Add(text)); }
};

/// One entry of the catalogue: its path, its kind and its record in the catalogue file. Owned by its sheet through
/// `shared_ptr`; it may outlive a catalogue that was replaced, and reaches that catalogue through a weak link. Main
/// thread.
class Asset {
public:
    virtual ~Asset() = default;

    /// The catalogue path.
    std::string file;

    /// The file name of `file` without folder and extension.
    const std::string& name() const;
    /// The owning catalogue, or null when none entered the record or it is gone.
    std::shared_ptr<AssetDB> db() const { return db_.lock(); }
    void setDb(std::weak_ptr<AssetDB> value) { db_ = std::move(value); }

    virtual void Destory() = 0;
    virtual std::string id() const { return file; }
    virtual AssetType type() const = 0;
    virtual bool available() const = 0;
    /// False with the zero hash for records without an engine object.
    virtual bool GetGuid(HashCode& guid) const;
    virtual void ReadBytes(AssetReadContext& context) = 0;
    virtual void WriteBytes(AssetWriteContext& context) = 0;

    /// "{kind}: {file}" for engine objects; the path otherwise.
    virtual std::string ToString() const { return file; }

    /// The packed root for `Stream`, the cache root for `Persist` and `Remote`; `ArgumentOutOfRangeError` naming
    /// "storage" otherwise.
    static std::string GetRootDirectory(AssetStorge storage);

    /// The records being loaded right now, shared by all kinds, in the order they came in; emptied when another
    /// catalogue becomes current. A record is in it once however often it is added.
    static void AddLoading(const Asset* asset);
    static void RemoveLoading(const Asset* asset);
    static void ClearLoading();
    static bool IsLoading(const Asset* asset);
    static void SetLoading(const Asset* asset, bool loading) { loading ? AddLoading(asset) : RemoveLoading(asset); }
    static int32_t loadingCount();
    /// One line "loading: {record}\r\n" per record in the set.
    static std::string GetLoadingObject();

    /// Keeps a record in the loading set for its own life. Released twice, by a cancelled load and again when that
    /// load's frame goes, it removes the record once, and never an entry that a later load of the record made.
    class loading_lock {
    public:
        explicit loading_lock(const Asset& asset);
        loading_lock(const loading_lock&) = delete;
        loading_lock& operator=(const loading_lock&) = delete;
        ~loading_lock() { Dispose(); }
        void Dispose();

    private:
        const Asset* asset_;
        uint64_t ticket_;
        bool disposed_ = false;
    };

protected:
    /// Appends `record` to the sheet's block as one child, after the kind word.
    void AppendRecord(AssetWriteContext& context, ByteWriter& record) const;
    /// A writer that already holds the kind word.
    ByteWriter BeginRecord() const;

private:
    std::weak_ptr<AssetDB> db_;
    mutable std::optional<std::string> name_;
};

/// What the catalogue's release walks call.
class IReleasableAsset {
public:
    virtual ~IReleasableAsset() = default;
    virtual void ReleaseAsset(AssetLife life) = 0;
    virtual void UnloadIfNotUsed() = 0;
};

/// Declared for scripts; no record implements it.
class IRefCounter {
public:
    virtual ~IRefCounter() = default;
    virtual void Release() = 0;
    virtual void Use() = 0;
};

class Asset_Bundle;
class BundleCollection;

/// A record whose object lies in an asset bundle: the bundle's path and the object's guid.
class AddressAsset : public Asset {
public:
    std::string bundleName;
    HashCode guid;

    bool GetGuid(HashCode& out) const override {
        out = guid;
        return true;
    }
    void ReadBytes(AssetReadContext& context) override;
    void WriteBytes(AssetWriteContext& context) override;

    /// The bundle record named by `bundleName` in the catalogue, remembered once found; null without one.
    std::shared_ptr<Asset_Bundle> bundle() const;
    std::shared_ptr<Asset_Bundle> GetBundleData() const { return bundle(); }
    /// The bundle record's open engine bundle, or none.
    Ref<Bundle> GetNativeBundle() const;
    /// The bundle record's dependencies, then the bundle record; nothing without one.
    void FindRelativeBundleData(BundleCollection& to) const;

private:
    mutable std::weak_ptr<Asset_Bundle> bundle_;
};

}  // namespace keln
