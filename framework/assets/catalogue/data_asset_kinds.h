#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/assets/catalogue/data_asset.h"
#include "framework/assets/catalogue/file_page.h"
#include "framework/assets/lua/lua_pages.h"
#include "framework/assets/trees/tree_package.h"

// The file-backed kinds of the catalogue. What each does with its content is built beside the code that uses it;
// here each keeps its record and its raw or parsed bytes.

namespace keln {

/// A Lua page index, which locates every module's page in a pack file (itself a Lua record of the same catalogue),
/// or that pack. The Lua host takes the index as its page source.
class Asset_Lua final : public DataAsset, public ILuaPages {
public:
    Routine Load() override;
    /// -1 when no page has the key's hash; otherwise the page, read from the packed pack for a packed index and
    /// from the cached pack (`bunker` under the cache root) for any other.
    int LoadLua(lua_State* L, std::string_view key) override;
    bool available() const override { return DataAsset::available(); }
    void ReadSync() override { Read(); }
    /// The index that the Lua host takes: the record whose file ends with this name.
    static std::string_view metaFile();

    AssetType type() const override { return AssetType::Lua; }

    /// Keyed by the UTF-16 hash of the module key.
    const std::map<int32_t, FilePage>& pages() const { return _pages; }
    int32_t mask() const { return _mask; }
    /// The pack's cached name, its path, "." and its hash; empty when the catalogue holds no such pack.
    const std::string& bunker() const { return _bunker; }

protected:
    /// The inflated index: int32 mask, then a block of the pack file's path and 16-byte pages to its end.
    void ParseBytes(Bytes bytes) override;
    void OnDestroy() override { _pages.clear(); }

private:
    std::map<int32_t, FilePage> _pages;
    std::string _packfile;
    int32_t _mask = 0;
    std::string _bunker;
};

/// A language table. `lang` is set by scripts before the file is parsed.
class Asset_Lang final : public DataAsset {
public:
    Routine Load() override;
    static constexpr std::string_view ROOT = "Assets/Res/Lang/";
    /// "lang/" and the path without the root, lower-cased: a language file's catalogue id.
    static std::string FileToID(std::string_view raw);
    std::string lang;
    AssetType type() const override { return AssetType::Lang; }

protected:
    /// Opens a protected file and fills the text table with it for `lang`. A file that fails its check or does not
    /// parse sets `error`; the first leaves the table as it was.
    void ParseBytes(Bytes bytes) override;
    void OnDestroy() override {}
};

/// A tree package index or its pack. The index holds the package of its trees; a current-format package reads its
/// pages from the pack record beside it.
class Asset_Tree final : public DataAsset, public IMulitDataAsset<TreeCore> {
public:
    Routine Load() override;
    static constexpr std::string_view ROOT = "Assets/Res/Data/Output/Tree/";
    static std::string FileToID(std::string_view raw);
    /// The record of this file's pack: the same folder and name with "_packed.bytes".
    std::shared_ptr<Asset_Tree> GetPackAsset() const;
    /// Whether the lower-cased path holds "packed"; set once the record is read.
    bool isPackedFile = false;
    AssetType type() const override { return AssetType::Tree; }

    /// Looks the tree up under the file name of `treeName`, without folder and extension; false without a package.
    bool TryGetTree(std::string_view treeName, std::shared_ptr<TreeCore>& tree);
    /// The package's trees; none without a package.
    std::vector<std::shared_ptr<TreeCore>> GetTrees();
    bool Contains(std::string_view fileName);
    /// The package's tree of that name, or null.
    std::shared_ptr<TreeCore> GetData(std::string_view file) override;
    /// Null until a file was parsed.
    const std::shared_ptr<TreePackage>& package() const { return _package; }

protected:
    void OnRead() override;
    /// Empty bytes, an unsupported version or a package that does not parse set `error` and keep the package.
    void ParseBytes(Bytes bytes) override;
    void OnDestroy() override { _package.reset(); }

private:
    /// What a package sees of this record.
    class PackageView final : public ITreePackageAsset {
    public:
        explicit PackageView(Asset_Tree& record) : _record(record) {}
        std::string name() const override { return _record.name(); }
        std::string file() const override { return _record.file; }
        HashCode hashCode() const override { return _record.hashCode(); }
        int32_t storge() const override { return static_cast<int32_t>(_record.storge()); }
        std::shared_ptr<ITreePackageAsset> GetPackAsset() override;

    private:
        Asset_Tree& _record;
    };

    // The view outlives the package that points at it.
    PackageView _view{*this};
    std::shared_ptr<TreePackage> _package;
};

enum class BufferType : int32_t { ProtoVer = 0 };

/// Raw bytes; its record carries one extra field, the buffer's type.
class Asset_Buffer final : public DataAsset {
public:
    Routine Load() override;
    std::optional<Bytes> buffer;
    BufferType bufferType = BufferType::ProtoVer;
    AssetType type() const override { return AssetType::Buffer; }

protected:
    void ParseBytes(Bytes bytes) override { buffer = std::move(bytes); }
    void ReadExtra(AssetReadContext& context) override;
    void WriteExtra(ByteWriter& writer, ValuePool<std::string>& stringPool) override;
    void OnDestroy() override { buffer.reset(); }
};

/// A hot-update code module or its metadata file; start-up reads the file itself.
class Asset_Hotfix final : public DataAsset {
public:
    Routine Load() override;
    AssetType type() const override { return AssetType::Hotfix; }

protected:
    void ParseBytes(Bytes) override {}
    void OnDestroy() override {}
};

/// A diagram file, catalogued but never parsed.
class Asset_Diagram final : public DataAsset {
public:
    Routine Load() override;
    AssetType type() const override { return AssetType::Diagram; }

protected:
    void ParseBytes(Bytes) override;
    void OnDestroy() override {}
};

/// The record of a state-machine file until the entity layer's own class takes the kind: it keeps the bytes, so
/// its records are read and written back unchanged.
class MachineFileAsset : public DataAsset {
public:
    Routine Load() override;
    Bytes content;
    AssetType type() const override { return AssetType::Machine; }

protected:
    void ParseBytes(Bytes bytes) override { content = std::move(bytes); }
    void OnDestroy() override { content.clear(); }
};

/// A video file, played from a local path.
class Asset_Video final : public Asset, public FileRecord {
public:
    AssetType type() const override { return AssetType::Video; }
    std::string id() const override { return file; }
    std::string filePath() const override { return file; }
    bool available() const override { return true; }
    void Destory() override {}
    void ReadBytes(AssetReadContext& context) override;
    void WriteBytes(AssetWriteContext& context) override;

    /// A URL as it stands; otherwise the play path of the catalogue's video of that path. Throws "{file} lost".
    static std::string URL(const std::string& file);
    /// A local file a player can open: the cached copy, or a packed file copied into the cache once. Empty when
    /// the copy failed, which the next call tries again. Throws `ArgumentError` for a path that leaves the cache.
    std::string playPath();
    /// The cached copy or the packed file as a URL.
    std::string fullUrl() const;

private:
    std::string _playuri;
};

enum class IconType : uint8_t { Image = 0, Movie = 1 };

/// An icon, keyed by a short key, that points at the record of a picture or a movie.
class Asset_Icon : public Asset {
public:
    std::string key;
    IconType iconType = IconType::Image;
    float width = 0;
    float height = 0;

    AssetType type() const override { return AssetType::Icon; }
    std::string id() const override { return key; }
    /// The picture's (`Sprite`) or movie's (`EngineAsset`) record, looked up once.
    std::shared_ptr<Asset> asset() const;
    bool available() const override;
    void Destory() override { _asset.reset(); }
    void ReadBytes(AssetReadContext& context) override;
    void WriteBytes(AssetWriteContext& context) override;

private:
    mutable std::weak_ptr<Asset> _asset;
};

}  // namespace keln
