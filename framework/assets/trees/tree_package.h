#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/assets/catalogue/file_page.h"
#include "framework/assets/trees/tree_core.h"
#include "framework/foundation/math/hash_code.h"
#include "platform/core/bytes.h"

namespace keln {

/// What a tree package needs of the catalogue record that it belongs to, and of that record's pack pair. The
/// catalogue's tree kind implements it, and owns its package, which it outlives. Main thread only.
class ITreePackageAsset {
public:
    /// The values of `storge`.
    static constexpr int32_t kStream = 0, kPersist = 1, kRemote = 2;

    virtual ~ITreePackageAsset() = default;

    /// The file name without folder and extension.
    virtual std::string name() const = 0;
    /// The catalogue path.
    virtual std::string file() const = 0;
    virtual HashCode hashCode() const = 0;
    /// Where the file lies: packed with the application, in the download cache, or only on the resource site so far.
    virtual int32_t storge() const = 0;
    /// The record in the same sheet at the folder of `file`, "/", its name and "_packed.bytes"; null when none.
    virtual std::shared_ptr<ITreePackageAsset> GetPackAsset() = 0;
};

/// The named trees of one tree asset. Main thread only.
class TreePackage {
public:
    virtual ~TreePackage() = default;

    /// Reads the package from the asset's bytes; null stands for none.
    virtual TreePackage& Parse(std::shared_ptr<const Bytes> bytes) = 0;
    /// False, and a null tree, when the package has no tree of that name.
    virtual bool TryGet(std::string_view name, std::shared_ptr<TreeCore>& tree) = 0;
    virtual std::vector<std::shared_ptr<TreeCore>> GetTrees() = 0;
    virtual bool Contains(std::string_view name) = 0;
    virtual void SetPackBuffer(std::shared_ptr<const Bytes> bytes) = 0;
};

/// The older package: a string pool and one tree block per tree, all read by `Parse`. Each tree is named by the file
/// name of its source path, and that name is set on its root as `treeSourceKey`.
class TreePackageExpired final : public TreePackage {
public:
    /// `asset` may be null; it names the package in messages.
    explicit TreePackageExpired(ITreePackageAsset* asset) : _asset(asset) {}

    /// Throws "{name} byte is nil" for none. Any other failure is logged once, and the trees read before it stay.
    TreePackage& Parse(std::shared_ptr<const Bytes> bytes) override;
    bool TryGet(std::string_view name, std::shared_ptr<TreeCore>& tree) override;
    /// In the order of the file.
    std::vector<std::shared_ptr<TreeCore>> GetTrees() override;
    bool Contains(std::string_view name) override { return _map.contains(std::string(name)); }
    void SetPackBuffer(std::shared_ptr<const Bytes>) override {}

private:
    ITreePackageAsset* _asset;
    std::unordered_map<std::string, std::shared_ptr<TreeCore>> _map;
    std::vector<std::string> order_;
};

/// The current package: an index asset that lists one page per tree, keyed by the string hash of the tree's name,
/// and a pack asset beside it that holds the pages. A tree is read from its page the first time it is asked for, and
/// kept; the trees are not disposed by the package.
///
/// Index: uint32 magic 0xAB3FF3BA, int32 version 1, int32 mask (0 for plain pages), a string that is not used, and a
/// child block of entries, 16 bytes each: int32 key, offset, size and fullsize. A page is one zlib stream whose bytes,
/// unscrambled with a mask that is not 0, are a tree file of the current layout.
class TreePackageV1 final : public TreePackage {
public:
    /// `asset` is the index record; throws `ArgumentError` for null.
    explicit TreePackageV1(ITreePackageAsset* asset);

    /// Reads the index and nothing else. Throws "{file} bad magic", "{file} ver: {version} is not support", and on a
    /// key that is listed twice.
    TreePackage& Parse(std::shared_ptr<const Bytes> bytes) override;
    /// Reads the page the first time; a tree whose root code makes no node is kept as null, and found. A page that
    /// cannot be read throws, and nothing is kept for it.
    bool TryGet(std::string_view name, std::shared_ptr<TreeCore>& tree) override;
    /// Reads every page not yet read; the trees in the order in which they were first read.
    std::vector<std::shared_ptr<TreeCore>> GetTrees() override;
    /// Reads nothing.
    bool Contains(std::string_view name) override;
    /// Kept; pages are read from the pack file itself.
    void SetPackBuffer(std::shared_ptr<const Bytes> bytes) override { _packedBuffer = std::move(bytes); }

    int32_t mask() const { return _mask; }

private:
    std::shared_ptr<TreeCore> ReadPage(const FilePage& page, std::string_view keyText);
    const std::string& PersistFile();
    const std::string& StreamFile();
    std::shared_ptr<ITreePackageAsset> PackAsset();
    void Keep(int32_t key, std::shared_ptr<TreeCore> tree);

    ITreePackageAsset* _asset;
    int32_t _mask = 0;
    std::shared_ptr<const Bytes> _packedBuffer;
    std::unordered_map<int32_t, FilePage> _pages;
    std::vector<int32_t> pageOrder_;
    std::unordered_map<int32_t, std::shared_ptr<TreeCore>> _trees;
    std::vector<int32_t> treeOrder_;
    std::string _persit_file;
    std::string _stream_file;
};

}  // namespace keln
