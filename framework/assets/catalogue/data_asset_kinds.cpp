/*
 * Parses the inflated content of the file-backed kinds and answers lookups from the result. A
 * parse fills the page map, the text table or the tree package, and the lookups on pages and trees
 * find nothing until then. Records reach each other through their catalogue: a Lua index finds its
 * pack, a tree file its packed neighbour, an icon its picture or movie. Language and tree parsing
 * turn a damaged file into `error` themselves, while a Lua index lets the exception reach its
 * caller.
 */
#include "framework/assets/catalogue/data_asset_kinds.h"

#include <fmt/core.h>

#include <filesystem>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/lang/x_lang.h"
#include "framework/foundation/bindings/cpp_file_tools.h"
#include "framework/foundation/math/guid.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/error.h"
#include "platform/core/safe_path.h"
#include "platform/core/text.h"

namespace keln {
std::string_view Asset_Lua::metaFile() { return LuaReader::metaFile(); }

void Asset_Lua::ParseBytes(Bytes bytes) {
    _pages.clear();
    ByteReader reader(std::move(bytes));
    _mask = reader.ReadInt();
    const auto body = reader.ReadChild();
    _packfile = body->ReadString();
    // Each turn takes four integers, 16 bytes, so a block with 48 bytes left after the path yields
    // three pages.
    while (body->byteAvailable() > 0) {
        const int32_t key = body->ReadInt();
        FilePage page;
        page.offset = body->ReadInt();
        page.size = body->ReadInt();
        page.fullsize = body->ReadInt();
        // Pages are keyed by the hash alone: a later page of the same hash takes its place.
        _pages[key] = page;
    }
    // Emptied first, so that a missing catalogue or pack does not leave the name of an earlier
    // one. The name has the path, dot and hash form under which `DataAsset::Read` looks for cached
    // files.
    _bunker.clear();
    if (const auto owner = db()) {
        if (const auto pack = owner->SelectOne<Asset_Lua>(AssetType::Lua, _packfile)) {
            _bunker = _packfile + "." + pack->hashCode().ToString();
        }
    }
}

int Asset_Lua::LoadLua(lua_State* L, std::string_view key) {
    const auto found = _pages.find(GUID::GetHashCode(key));
    if (found == _pages.end()) return -1;
    LuaPack pack;
    pack.name = name();
    pack.mask = _mask;
    // The index's own storage decides here, not the pack record's, so index and pack must lie in
    // the same place. A packaged pack is given as root and file, a cached one as a single joined
    // path.
    if (_storge == AssetStorge::Stream) {
        pack.packed = true;
        pack.root = GetRootDirectory(_storge);
        pack.file = _packfile;
    } else {
        pack.file = SafeJoin(FileTools::persistentCachePath(), _bunker);
    }
    return LoadLuaPage(L, key, pack, found->second);
}

// Decoding and parsing are caught separately, so the log tells a file that does not open from one
// whose text is bad. `lang` must be set by now, since it selects what the text is filed under.
void Asset_Lang::ParseBytes(Bytes bytes) {
    Bytes plain;
    try {
        plain = ResourceCipher::DecodeLanguage(std::move(bytes));
    } catch (const Error& failure) {
        GlobalLogger::Error(fmt::format("{} does not open: {}", file, failure.what()));
        error = true;
        return;
    }
    try {
        XLang::Parse(lang, plain);
    } catch (const Error& failure) {
        GlobalLogger::Error(fmt::format("{} does not parse: {}", file, failure.what()));
        error = true;
        return;
    }
    // A good parse clears an earlier failure, so a record that failed once can become available
    // again.
    error = false;
}

// `Assets/Res/Lang/En/Ui.bytes` becomes `lang/en/ui.bytes`. The root is taken out before
// lower-casing, because `ROOT` itself has capitals.
std::string Asset_Lang::FileToID(std::string_view raw) { return ToLower("lang/" + ReplaceAll(raw, ROOT, "")); }

std::string Asset_Tree::FileToID(std::string_view raw) { return ToLower("tree/" + ReplaceAll(raw, ROOT, "")); }

std::shared_ptr<Asset_Tree> Asset_Tree::GetPackAsset() const {
    const auto owner = db();
    if (!owner) return nullptr;
    const std::string_view folder = FileTools::GetFolder(file);
    // For `tree/npc/guard.bytes` this gives `tree/npc/guard_packed.bytes`; a file without a folder
    // gets no leading slash.
    const std::string id = (folder.empty() ? std::string() : std::string(folder) + "/") +
                           std::string(FileTools::GetFileName(file)) + "_packed.bytes";
    return owner->SelectOne<Asset_Tree>(AssetType::Tree, id);
}

std::shared_ptr<ITreePackageAsset> Asset_Tree::PackageView::GetPackAsset() {
    const auto pack = _record.GetPackAsset();
    // The returned pointer addresses the view but shares ownership of the whole pack record, so
    // the view cannot outlive the record it refers to.
    return pack ? std::shared_ptr<ITreePackageAsset>(pack, &pack->_view) : nullptr;
}

void Asset_Tree::ParseBytes(Bytes bytes) {
    if (bytes.empty()) {
        error = true;
        return;
    }
    const auto shared = std::make_shared<const Bytes>(std::move(bytes));
    std::shared_ptr<TreePackage> package;
    ByteReader reader(shared);
    // The size is tested first because the code and the version take four bytes each. A shorter
    // file, or one without the code, goes to the other package class, whereas a known code with
    // another version is refused outright.
    if (shared->size() >= 8 && reader.ReadUint() == TreeCore::MAGIC_CODE) {
        if (reader.ReadInt() != TreeCore::ENCODE_VERSION) {
            error = true;
            return;
        }
        package = std::make_shared<TreePackageV1>(&_view);
    } else {
        package = std::make_shared<TreePackageExpired>(&_view);
    }
    try {
        package->Parse(shared);
    } catch (const Error& failure) {
        GlobalLogger::Error(fmt::format("{} does not parse: {}", file, failure.what()));
        error = true;
        return;
    }
    _package = std::move(package);
}

// The output is reset first, so a caller's old tree does not survive a miss. `npc/guard.bytes` is
// looked up as `guard`, whereas `Contains` and `GetData` pass their name on as given.
bool Asset_Tree::TryGetTree(std::string_view treeName, std::shared_ptr<TreeCore>& tree) {
    tree = nullptr;
    if (!_package) return false;
    return _package->TryGet(FileTools::GetFileName(treeName), tree);
}

std::vector<std::shared_ptr<TreeCore>> Asset_Tree::GetTrees() {
    return _package ? _package->GetTrees() : std::vector<std::shared_ptr<TreeCore>>{};
}

bool Asset_Tree::Contains(std::string_view fileName) { return _package && _package->Contains(fileName); }

std::shared_ptr<TreeCore> Asset_Tree::GetData(std::string_view file) {
    std::shared_ptr<TreeCore> tree;
    if (_package) _package->TryGet(file, tree);
    return tree;
}

std::string Asset_Video::URL(const std::string& file) {
    if (file.empty() || file.starts_with("http:") || file.starts_with("https:")) return file;
    // `Assets/Res/Video/Intro.mp4` is looked up as `video/intro.mp4`. Without a catalogue the
    // lookup counts as a miss and throws as well.
    const std::string id = ToLower(ReplaceAll(file, "Assets/Res/", ""));
    const auto db = AssetDB::instance();
    const auto video = db ? db->SelectOne<Asset_Video>(AssetType::Video, id) : nullptr;
    if (!video) throw Error(file + " lost");
    return video->playPath();
}

std::string Asset_Video::playPath() {
    if (!_playuri.empty()) return _playuri;
    const std::string& cache = FileTools::persistentCachePath();
    // Any place but the package gives the cached name, without a check that the file is there, so
    // a remote video has to be downloaded before it is played.
    if (_storge != AssetStorge::Stream) {
        _playuri = SafeJoin(cache, file + "." + _hashCode.ToString());
        return _playuri;
    }
    const std::string target = SafeJoin(cache, file);
    std::error_code ignored;
    // A failed existence check counts as no file and leads to the copy instead of an exception.
    // `_playuri` is set only once the file is in place, which lets a later call try again.
    if (std::filesystem::exists(target, ignored) ||
        CppFileTools::CopyStreamToPersistent(FileTools::streamAssetAssetsPath(), cache, file)) {
        _playuri = target;
    }
    return _playuri;
}

std::string Asset_Video::fullUrl() const {
    // The cached copy is named by its path and hash, so the URL names both.
    if (_storge == AssetStorge::Persist) {
        return FileTools::wwwPersistentCachePath() + "/" + file + "." + _hashCode.ToString();
    }
    return FileTools::wwwStreamingAssetsPath() + "/" + file;
}

std::shared_ptr<Asset> Asset_Icon::asset() const {
    // The link is weak, so an icon does not keep its picture's record alive. Once that record is
    // gone, or when nothing was found, the next call searches the catalogue again.
    if (auto held = _asset.lock()) return held;
    const auto owner = db();
    if (!owner) return nullptr;
    auto found = owner->SelectOne(iconType == IconType::Movie ? AssetType::EngineAsset : AssetType::Sprite, file);
    _asset = found;
    return found;
}

bool Asset_Icon::available() const {
    const auto found = asset();
    return found && found->available();
}

}  // namespace keln
