/*
 * Runs Lua chunks against a catalogue built in C++, to check that the script bindings and the
 * native objects share one state. Both tests fill an AssetDB and make it current before creating
 * the LuaState, because the chunks reach it through AssetDB.instance. Checks inside a chunk are
 * Lua asserts; one that fails leaves Run as a LuaError, whose text becomes the test failure. What
 * a chunk changes is then checked from C++, and the current catalogue is cleared because it is
 * process-wide.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/asset_utils.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/assets/register_types.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/framework/assets/catalogue/bundle_fixture.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"

namespace keln {
namespace {

TEST(CatalogueScripts, ScriptsReadTheCurrentCatalogueAndSaveIt) {
    CatalogueFolders folders;
    RegisterAssetTypes();
    auto db = std::make_shared<AssetDB>();
    auto lua = std::make_shared<Asset_Lua>();
    lua->file = "Assets/Res/Lua/meta64.bytes";
    lua->setHashCode({1, 2, 3, 4});
    db->Add(AssetType::Lua, lua);
    // The two names form a pair: GetPackAsset on boss.bytes puts _packed before the extension and
    // must find the second record in the same catalogue.
    for (const std::string file : {"a/b/boss.bytes", "a/b/boss_packed.bytes"}) {
        auto tree = std::make_shared<Asset_Tree>();
        tree->file = file;
        db->Add(AssetType::Tree, tree);
    }
    auto module = std::make_shared<Asset_Hotfix>();
    module->file = "asm/hotfix/hotfix.bytes";
    db->Add(AssetType::Hotfix, module);
    db->MakeCurrent();

    const std::shared_ptr<LuaState> state = LuaState::Create();
    try {
        // Expected failures go through pcall, so they stay inside the chunk and only their text is
        // compared. The version 4295098371 is 2^32 + 131075 and prints as 0.1.131075: the low 32
        // bits give the last part and the 1 above them the middle one. Setting streamLoaded to 2
        // gives SaveIfDirty something to save, and the counter must be back at 0 afterwards.
        state->Run(R"(
            local AssetDB = host.keln.assetdb.AssetDB
            local T = host.keln.AssetType
            local db = AssetDB.instance
            local record = db:SelectOne(T.Lua, "Assets/Res/Lua/meta64.bytes")
            assert(record.name == "meta64", record.name)
            assert(db:Sheet(T.Lua).size == 1)
            assert(host.keln.Asset_Lua.metaFile == "meta64.bytes")
            assert(host.keln.Asset_Lang.FileToID("Assets/Res/Lang/EN/Main.bytes") == "lang/en/main.bytes")
            assert(host.keln.Asset_Tree.FileToID("Assets/Res/Data/Output/Tree/AI/Boss.bytes") == "tree/ai/boss.bytes")
            assert(db:SelectOne(T.Tree, "a/b/boss.bytes"):GetPackAsset().file == "a/b/boss_packed.bytes")
            assert(host.keln.Asset_Video.URL("https://cdn/v.mp4") == "https://cdn/v.mp4")
            local ok, failure = pcall(host.keln.Asset_Video.URL, "Assets/Res/none.mp4")
            assert(not ok and tostring(failure):find("Assets/Res/none.mp4 lost", 1, true), tostring(failure))
            local hotfix = db:SelectOne(T.Hotfix, "asm/hotfix/hotfix.bytes")
            assert(hotfix.readMode == host.keln.AssetReadMode.AssetBundle)
            ok, failure = pcall(hotfix.Load, hotfix)
            assert(not ok and tostring(failure):find("not implemented", 1, true), tostring(failure))
            local sheets = db.sheets
            assert(#sheets == 24 and sheets[1].type == T.Audio and sheets[24].type == T.Hotfix)
            local same = db:SetStorage(host.keln.StoragePath.Stream):SetVersion(host.keln.VersionData.Parse(7))
            assert(same.storage == host.keln.StoragePath.Stream and db.version.version == 7)
            local v = host.keln.VersionData.Parse(4295098371)
            assert(v:ToString() == "0.1.131075", v:ToString())
            db.streamLoaded = 2
            AssetDB.SaveIfDirty()
            assert(db.streamLoaded == 0)
            assert(host.keln.HotfixDll.currentBundleFile:sub(-10) == "bundle.ver")
            assert(AssetDB.loader:Empty())
        )",
                   "=test");
    } catch (const LuaError& error) {
        FAIL() << error.what();
    }
    // The counter alone would not prove a save, so the version file is looked for on disk as well.
    EXPECT_TRUE(std::filesystem::exists(FileTools::persistentCachePath() + "/bundle.ver"));
    AssetDB::SetInstance(nullptr);
}

TEST(CatalogueScripts, ScriptsLoadTemplatesThroughTheFacadeAndThePrefabLoader) {
    bundle_test::BundleCatalogue catalogue;
    RegisterAssetTypes();
    const std::string content = support::BundleBytes({{"Assets/Res/ui/door.prefab", R"({"name": "Door"})"}}, "ui.ab");
    // The same bytes go to the record and to the placed file, and door's bundleName below must
    // equal this bundle's name for the template to be found.
    catalogue.Place(*catalogue.Record("ui.ab", AssetStorge::Stream, content), content);
    auto door = std::make_shared<Asset_Prefab>();
    door->file = "Assets/Res/ui/door.prefab";
    door->bundleName = "ui.ab";
    catalogue.db->Add(AssetType::Prefab, door);
    catalogue.db->MakeCurrent();

    const std::shared_ptr<LuaState> state = LuaState::Create();
    try {
        // Step returns false when a routine has ended, so the not routine:Step() assert demands
        // that the load finishes in its first step. The first request asks for SceneLife and the
        // second for KeepForever; the record must end with the longer life, although its task was
        // already done. The loader turns the short address "door" into a full path and leaves it
        // in loader.file, which the chunk uses to find the record.
        state->Run(R"(
            local K = host.keln
            local task = K.AssetUtils.Read(K.AssetType.Prefab, "Assets/Res/ui/door.prefab", K.AssetLife.SceneLife)
            assert(task.isDone and not task.error)
            assert(task.asset.name == "Door")
            local loader = K.PrefabLoader(true)
            local routine = loader:Load("door", K.AssetLife.KeepForever)
            assert(not routine:Step())
            assert(loader.prefab.name == "Door" and not loader.error)
            local record = K.assetdb.AssetDB.instance:SelectOne(K.AssetType.Prefab, loader.file)
            assert(record.lifeMode == K.AssetLife.KeepForever)
            assert(K.Asset.loadingCount == 0)
            local ok, failure = pcall(K.AssetUtils.Load, K.AssetType.Audio, "none.ogg", K.AssetLife.SceneLife)
            assert(not ok and tostring(failure):find("none.ogg [Audio lost]", 1, true), tostring(failure))
            K.AssetUtils.systemReady = true
        )",
                   "=test");
    } catch (const LuaError& error) {
        FAIL() << error.what();
    }
    // Assigned by the last line of the chunk, so this proves that a static property written in Lua
    // reaches the native class.
    EXPECT_TRUE(AssetUtils::systemReady());
    AssetDB::SetInstance(nullptr);
}

}  // namespace
}  // namespace keln
