/*
 * Runs Lua modules through the real catalogue path rather than the in-memory index that
 * LuaHost::Serve installs. Catalogue writes a page index and its pack to disk and makes a
 * catalogue of both current; the host's LoadFile or Reload then finds the index through that
 * catalogue, and require reads pages out of the pack. The files must therefore be in place before
 * the host is started or reloaded.
 */
#include <fmt/format.h>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"
#include "tests/framework/assets/lua/lua_fixture.h"

namespace keln {
namespace {

using support::ErrorOf;
using testing::HasSubstr;

/// The host over the current catalogue's own Lua records: an index and the pack it names.
class CataloguePages : public LuaHost {
protected:
    /// Writes the pages' pack and index where records of `storge` find them, and makes a catalogue of both current.
    void Catalogue(const TestPages& pages, AssetStorge storge) {
        // The index body is the pack's file name followed by four integers for each page. It is
        // written as a child of a buffer that starts with the pack's mask, and the whole is
        // zipped.
        ByteWriter body;
        body.WriteString(packFile);
        for (const auto& [key, page] : pages.pages) {
            body.WriteInt(key);
            body.WriteInt(page.offset);
            body.WriteInt(page.size);
            body.WriteInt(page.fullsize);
        }
        ByteWriter index;
        index.WriteInt(pages.pack.mask);
        index.WriteChild(body);
        const Bytes zipped = ByteArrayTools::Zip(index.ToBuffer());

        const std::string metaFile = "Assets/Res/Lua/" + std::string(Asset_Lua::metaFile());
        const std::string packed = folder.Read("pack.bytes");
        // A Stream record is read from the packed folder under its plain name. A Persist record is
        // read from the cache folder, where the file name carries the record's hash, so the hashes
        // here must match those set on the records below.
        if (storge == AssetStorge::Stream) {
            folders.packed.Write(metaFile, std::string(zipped.begin(), zipped.end()));
            folders.packed.Write(packFile, packed);
        } else {
            folders.persistent.Write("cache/" + metaFile + "." + hash.ToString(),
                                     std::string(zipped.begin(), zipped.end()));
            folders.persistent.Write("cache/" + packFile + "." + packHash.ToString(), packed);
        }
        auto db = std::make_shared<AssetDB>();
        auto meta = std::make_shared<Asset_Lua>();
        meta->file = metaFile;
        meta->setHashCode(hash);
        meta->setStorge(storge);
        auto pack = std::make_shared<Asset_Lua>();
        pack->file = packFile;
        pack->setHashCode(packHash);
        pack->setStorge(storge);
        db->Add(AssetType::Lua, pack);
        db->Add(AssetType::Lua, meta);
        db->MakeCurrent();
    }

    CatalogueFolders folders;
    const std::string packFile = "Assets/Res/Lua/pack.bytes";
    const HashCode hash{1, 2, 3, 4};
    const HashCode packHash{5, 6, 7, 8};
};

TEST_F(CataloguePages, RequireReachesProtectedPagesThroughTheCatalogueFromEitherStore) {
    for (const AssetStorge storge : {AssetStorge::Persist, AssetStorge::Stream}) {
        SCOPED_TRACE(static_cast<int>(storge));
        const TestPages pages(folder, {{"nhân_vật", ProtectedPage("return { power = 6 * 7, name = ... }")}});
        Catalogue(pages, storge);
        // The Lua state outlives a round of the loop. The first round starts the host unless it is
        // already running; the second has to reload it so that the index is read from the other
        // store.
        if (LuaManager::inited()) {
            RunToEnd(LuaManager::Reload());
        } else {
            StartHost();
        }
        Check("assert(require('nhân_vật').power == 42 and require('nhân_vật').name == 'nhân_vật')");
        // Keys without a page fall through to the interpreter's other loaders.
        Check("package.preload.other = function() return 'other' end; assert(require('other') == 'other')");
    }
}

TEST_F(CataloguePages, APageThatCannotBeReadNamesTheKeyAndThePage) {
    const TestPages pages(folder, {{"hero", ProtectedPage("return 1")}});
    Catalogue(pages, AssetStorge::Persist);
    // The cached pack is cut short: its page can no longer be read.
    const std::string cached = "cache/" + packFile + "." + packHash.ToString();
    // Only the pack is cut, to four bytes, and the index stays whole. Start-up therefore succeeds
    // and the failure appears when the page is first asked for.
    folders.persistent.Write(cached, folders.persistent.Read(cached).substr(0, 4));
    StartHost();
    // Pages are keyed by the hash of the module name; the offset and size found here are repeated
    // in the expected message.
    const FilePage hero = pages.pages.at(GUID::GetHashCode("hero"));
    EXPECT_THAT(
        ErrorOf([] { LuaManager::GetTable("hero"); }),
        HasSubstr(fmt::format("read [hero] fail! file:{0}, page:fpage o:{1}, s:{2}, errno: ",
                              folders.CacheFile(packFile + "." + packHash.ToString()), hero.offset, hero.size)));
}

}  // namespace
}  // namespace keln
