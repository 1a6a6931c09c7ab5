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

    /// The packed root for `Stream`, the cache root otherwise.
    static std::string GetRootDirectory(AssetStorge storge);

    /// The records being loaded right now, shared by all kinds; emptied when another catalogue becomes current.
    static void ClearLoading();
    static bool IsLoading(const Asset* asset);
    static void SetLoading(Asset* asset, bool loading);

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

private:
    mutable std::weak_ptr<Asset_Bundle> bundle_;
};

/// The record of one engine object of type `T`, with its life mode and use count.
template <class T>
class EngineAsset : public AddressAsset, public IReleasableAsset {
public:
    /// Only ever rises.
    AssetLife lifeMode = AssetLife::RemoveImmediatorly;
    Ref<T> nativeAsset;
    int32_t _refcount = 0;

    void RaiseLifeMode(AssetLife life) {
        if (static_cast<int32_t>(life) > static_cast<int32_t>(lifeMode)) lifeMode = life;
    }
    bool available() const override { return static_cast<bool>(nativeAsset); }
    void Destory() override {}
    void ReleaseAsset(AssetLife life) override {
        if (static_cast<int32_t>(lifeMode) <= static_cast<int32_t>(life) && !shouldKeepAlive()) nativeAsset = {};
    }
    void UnloadIfNotUsed() override {
        if (_refcount <= 0 && !shouldKeepAlive()) nativeAsset = {};
    }
    virtual bool shouldKeepAlive() const { return false; }
};

}  // namespace keln
