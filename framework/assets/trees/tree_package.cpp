/*
 * Gives access to the trees of a package by name, for two package layouts. TreePackageExpired
 * builds all trees during Parse and keeps them in a map. TreePackageV1 reads just an index of
 * pages in Parse; TryGet and GetTrees load a page on first need through ReadPage, and Keep holds
 * the result for later calls. Parse must come before any lookup. Where a page's bytes come from
 * depends on the asset's storage kind, with file paths worked out once and then reused.
 */
#include "framework/assets/trees/tree_package.h"

#include "framework/assets/trees/bin2tree.h"
#include "framework/assets/trees/tree_factory.h"
#include "framework/foundation/bindings/cpp_file_tools.h"
#include "framework/foundation/containers/list_pool.h"
#include "framework/foundation/math/guid.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/serialize/byte_reader.h"
#include "platform/core/safe_path.h"
#include "platform/core/scope_exit.h"

namespace keln {
namespace {

// Takes any key that can be formatted, as one package is keyed by name and the other by number.
[[noreturn]] void ThrowListedTwice(const auto& key) {
    throw ArgumentError(fmt::format("An item with the same key has already been added. Key: {0}", key));
}

}  // namespace

// --- the older package ---

TreePackage& TreePackageExpired::Parse(std::shared_ptr<const Bytes> bytes) {
    // The asset may be null here, in which case messages carry an empty name.
    const std::string name = _asset ? _asset->name() : std::string();
    if (!bytes) throw ArgumentError(name + " byte is nil");
    _map.clear();
    order_.clear();
    // Standard exceptions raised inside are logged and do not leave Parse, so the trees finished
    // before the damage stay available. Null bytes are refused earlier, with a throw, and leave
    // the old contents alone.
    try {
        ByteReader reader(std::move(bytes));
        const std::shared_ptr<std::vector<std::string>> pool = ListPool<std::string>::Get();
        const ScopeExit release([&pool] { ListPool<std::string>::Release(pool); });
        for (const auto block = reader.ReadChild(); block->byteAvailable() > 0;) pool->push_back(block->ReadString());
        for (const auto trees = reader.ReadChild(); trees->byteAvailable() > 0;) {
            const std::shared_ptr<IByteReader> tree = trees->ReadChild();
            // The key is the file name without its folders, so two trees of the same file name in
            // different folders clash, and the second ends the parse.
            const std::string treeName(FileTools::GetFileName(ByteArrayTools::ReadString(*tree, *pool)));
            const int32_t code = tree->ReadInt();
            const std::shared_ptr<TreeCore> root = TreeFactory::CreateInstance(code);
            // An unknown root ends the parse, whereas an unknown node below a root is just dropped
            // by ReadChild.
            if (!root) throw FormatError(fmt::format("Tree root {0} is not supported", code));
            root->treeSourceKey = treeName;
            // Numbering starts afresh for each tree.
            int32_t counter = 1;
            std::vector<std::shared_ptr<TreeCore>> children;
            while (tree->byteAvailable() > 0) {
                if (auto child = Bin2Tree::ReadChild(*tree, *pool, counter, treeName))
                    children.push_back(std::move(child));
            }
            root->SetChildren(children);
            // The name joins order_ only after the map has accepted it, so each name in the list
            // can be found by GetTrees.
            if (!_map.emplace(treeName, root).second) ThrowListedTwice(treeName);
            order_.push_back(treeName);
        }
    } catch (const std::exception& e) {
        GlobalLogger::Error(e);
    }
    return *this;
}

bool TreePackageExpired::TryGet(std::string_view name, std::shared_ptr<TreeCore>& tree) {
    const auto found = _map.find(std::string(name));
    // The output is overwritten on a miss too, with null.
    tree = found == _map.end() ? nullptr : found->second;
    return found != _map.end();
}

std::vector<std::shared_ptr<TreeCore>> TreePackageExpired::GetTrees() {
    std::vector<std::shared_ptr<TreeCore>> trees;
    trees.reserve(order_.size());
    // Follows the order of the file.
    for (const std::string& name : order_) trees.push_back(_map.at(name));
    return trees;
}

// --- the current package ---

TreePackageV1::TreePackageV1(ITreePackageAsset* asset) : _asset(asset) {
    // The pointer is kept and used without further checks by the other methods, so the asset must
    // outlive the package.
    if (!asset) throw ArgumentError("A current tree package needs its index asset");
}

TreePackage& TreePackageV1::Parse(std::shared_ptr<const Bytes> bytes) {
    // Null is treated as an empty file, which leaves the refusal to the reads below.
    ByteReader reader(bytes ? std::move(bytes) : std::make_shared<const Bytes>());
    if (reader.ReadUint() != TreeCore::MAGIC_CODE) throw FormatError(_asset->file() + " bad magic");
    if (const int32_t version = reader.ReadInt(); version != TreeCore::ENCODE_VERSION) {
        throw FormatError(fmt::format("{0} ver: {1} is not support", _asset->file(), version));
    }
    // Kept for ReadPage, which applies it to the pages; the index itself is read plainly.
    _mask = reader.ReadInt();
    // Read to move past it; the value is not used.
    reader.ReadString();
    const std::shared_ptr<IByteReader> entries = reader.ReadChild();
    _pages.clear();
    pageOrder_.clear();
    // An entry is four 4-byte integers, so 48 bytes reserve room for 3.
    _pages.reserve(static_cast<size_t>(entries->byteAvailable() / 16));
    while (entries->byteAvailable() > 0) {
        const int32_t key = entries->ReadInt();
        FilePage page;
        page.offset = entries->ReadInt();
        page.size = entries->ReadInt();
        page.fullsize = entries->ReadInt();
        // In contrast to the older package, a repeated key throws out of Parse. The entries before
        // it remain in the index.
        if (!_pages.emplace(key, page).second) ThrowListedTwice(key);
        pageOrder_.push_back(key);
    }
    return *this;
}

bool TreePackageV1::TryGet(std::string_view name, std::shared_ptr<TreeCore>& tree) {
    tree = nullptr;
    // The index stores hashes, not names, so the name is hashed to the same kind of key.
    const int32_t key = GUID::GetHashCode(name);
    const auto page = _pages.find(key);
    if (page == _pages.end()) return false;
    if (const auto held = _trees.find(key); held != _trees.end()) {
        // Callers share one tree per key; it is not read anew for each of them.
        tree = held->second;
        return true;
    }
    tree = ReadPage(page->second, name);
    // A null root is kept as well, so true means that the page is listed, not that the tree is
    // non-null. If ReadPage throws, nothing is kept and the next call reads again.
    Keep(key, tree);
    return true;
}

std::vector<std::shared_ptr<TreeCore>> TreePackageV1::GetTrees() {
    for (const int32_t key : pageOrder_) {
        // The name behind a key is not known here, so errors carry the asset's name instead.
        if (!_trees.contains(key)) Keep(key, ReadPage(_pages.at(key), _asset->name()));
    }
    std::vector<std::shared_ptr<TreeCore>> trees;
    trees.reserve(treeOrder_.size());
    // The order is that of loading, not of the index: with pages 1, 2, 3 and an earlier TryGet for
    // 3, the result is 3, 1, 2.
    for (const int32_t key : treeOrder_) trees.push_back(_trees.at(key));
    return trees;
}

// Answers from the index, without reading a page.
bool TreePackageV1::Contains(std::string_view name) { return _pages.contains(GUID::GetHashCode(name)); }

void TreePackageV1::Keep(int32_t key, std::shared_ptr<TreeCore> tree) {
    // The key must not be held yet: emplace would ignore the second tree, but treeOrder_ would
    // list the key twice. Both callers check first.
    _trees.emplace(key, std::move(tree));
    treeOrder_.push_back(key);
}

std::shared_ptr<ITreePackageAsset> TreePackageV1::PackAsset() {
    // The index and the pages are separate assets; without the second no page can be read.
    std::shared_ptr<ITreePackageAsset> pack = _asset->GetPackAsset();
    if (!pack) throw InvalidOperationError(_asset->file() + " 's packed pair not exit");
    return pack;
}

const std::string& TreePackageV1::PersistFile() {
    // An empty string means not worked out yet. A throw below leaves it empty, so a later call
    // tries again.
    if (_persit_file.empty()) {
        const std::shared_ptr<ITreePackageAsset> pack = PackAsset();
        // The pair's path comes from a catalogue: it is joined so that it cannot leave the cache.
        std::string_view root = FileTools::persistentCachePath();
        if (root.ends_with('/')) root.remove_suffix(1);
        // The hash is part of the file name, so a root of "/cache/" and a file "t.pack" give
        // "/cache/t.pack." followed by the hash.
        _persit_file = SafeJoin(root, pack->file() + "." + pack->hashCode().ToString());
    }
    return _persit_file;
}

const std::string& TreePackageV1::StreamFile() {
    if (_stream_file.empty()) _stream_file = PackAsset()->file();
    return _stream_file;
}

std::shared_ptr<TreeCore> TreePackageV1::ReadPage(const FilePage& page, std::string_view keyText) {
    // A mask of 0 means that pages are only decompressed.
    const CppFileReadMode mode =
        _mask == 0 ? CppFileReadMode::Decompress : CppFileReadMode::Decompress | CppFileReadMode::Exor;
    const CppFileTools::PageInfo info{page.offset, page.size, mode, _mask};
    // Declared outside the switch because the tree is read in place from this memory at the end.
    CppBufferGuard buffer;
    switch (_asset->storge()) {
        case ITreePackageAsset::kPersist:
        // Remote pages are read from the cache file too, so it must be on disk by now; nothing is
        // downloaded here.
        case ITreePackageAsset::kRemote: {
            const std::string& file = PersistFile();
            if (const int32_t status = CppFileTools::ReadFileBlock(file, info, buffer.result); status != 0) {
                throw IoError(fmt::format("{0} -- read [{1}] fail! file:{2}, page:{3}, errno: {4}", _asset->name(),
                                          keyText, file, info.ToString(), status));
            }
            break;
        }
        case ITreePackageAsset::kStream:
            CppFileTools::ReadAssetBlock(FileTools::streamAssetAssetsPath(), StreamFile(), info, buffer.result);
            break;
        default:
            throw ArgumentOutOfRangeError("storage", fmt::format("storage {0} is no place", _asset->storge()));
    }
    // The page holds a complete tree file of the current layout, with its own magic and string
    // pool.
    return Bin2TreeV1::Read(buffer.result.ptr, buffer.result.size, keyText);
}

}  // namespace keln
