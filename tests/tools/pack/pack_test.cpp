/*
 * Packs a small content folder with the real keln-pack and reads the result back through the
 * client's own catalogue, bundle, Lua and module code. The package test and the site test both end
 * in ExpectTheClientReadsIt, so the two layouts have to yield the same content. Reading takes
 * place inside support::InOwnProcess, where FileTools::Start comes first and a catalogue is made
 * current before lookups go through it. The last test packs into one site again and again and
 * compares file names and modification times between the runs.
 */
#include <filesystem>

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/catalogue/asset_utils.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/assets/lang/x_lang.h"
#include "framework/assets/lua/lua_manager.h"
#include "framework/assets/register_types.h"
#include "framework/foundation/resources/protected_bundle_io.h"
#include "framework/foundation/resources/protected_code.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "framework/foundation/runtime/file_tools.h"
#include "platform/content/packed_file.h"
#include "platform/core/file.h"
#include "platform/device/device.h"
#include "platform/modules/module_metadata.h"
#include "platform/scene/scene_object.h"
#include "tests/support/test_process.h"
#include "tests/tools/pack/pack_fixture.h"

namespace keln::pack {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

/// Runs a chunk in the Lua host's state that checks itself with `assert`.
void CheckLua(std::string_view chunk) {
    // Turns a failed Lua assert into a recorded test failure, so that the checks after this chunk
    // still run instead of being cut off by the exception.
    try {
        LuaManager::luaState()->Run(chunk, "=test");
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
}

/// What the client does with a catalogue that it has made current: Lua modules through the page index, a template
/// out of its bundle, the code module and the manifest, and the language.
void ExpectTheClientReadsIt(const std::string& root) {
    // The ASSERT macros below return from this helper only; its caller carries on with its own
    // checks after a fatal failure here.
    RegisterAssetTypes();
    LuaManager::Init();
    // LoadFile works in steps, and the empty loop drives it to its end. The require calls below
    // depend on that, since they look for modules that this routine loads.
    for (Routine load = LuaManager::LoadFile(); load.Step();) {
    }
    // Main.lua returns 6 * 7, so the 42 shows that the module was run. The file ui/panel.lua is
    // reached both by its full name and by the bare name "panel", which no other module has.
    CheckLua("assert(require('Main').answer == 42 and require('ui.panel') == 'panel' and require('panel') == 'panel')");
    // A bare name that two modules share leads to neither.
    CheckLua("assert(require('ui.hud.menu') == 'hud' and not pcall(require, 'menu'))");

    const auto db = AssetDB::instance();
    const auto bar = db->SelectOne<Asset_Prefab>(AssetType::Prefab, "bar.prefab");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->bundleName, "bundles/ui.bundle");
    const auto bundleRecord = db->SelectOne<Asset_Bundle>(AssetType::Bundle, "bundles/ui.bundle");
    ASSERT_TRUE(bundleRecord);
    // Despite its name, root is the path of the bundle file itself: the entry inside the archive
    // for a package, or the file with the hash in its name for a download.
    const Ref<Bundle> bundle = ProtectedBundleIO::LoadFromFile(root);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Load<SceneObject>("bar.prefab")->name(), "Bar");
    // Settings and plain files travel in the bundle but are no assets of their own.
    EXPECT_TRUE(bundle->Contains("notes.txt"));
    EXPECT_FALSE(db->SelectOne(AssetType::EngineAsset, "notes.txt"));

    const auto module = db->SelectOne<Asset_Hotfix>(AssetType::Hotfix, "asm/hotfix/alpha.bytes");
    ASSERT_TRUE(module);
    const auto metadata = db->SelectOne<Asset_Hotfix>(AssetType::Hotfix, "asm/metadata/platform.bytes");
    ASSERT_TRUE(metadata);

    const auto language = db->SelectOne<Asset_Lang>(AssetType::Lang, "Assets/Res/Lang/en/data.bytes");
    ASSERT_TRUE(language);
    // The language code is set before Read, and Read comes before XLang::TryFind, which is given
    // no record and so finds only what has been loaded. The "ü" in the expected text shows that
    // UTF-8 passes through packing and reading unchanged.
    language->lang = "en";
    language->Read();
    EXPECT_TRUE(language->available());
    std::string text;
    EXPECT_TRUE(XLang::TryFind("bye", text));
    EXPECT_EQ(text, "Tschüss");
}

TEST_F(PackFixture, ThePackageIsAZipArchiveWhoseCatalogueTheClientReads) {
    WriteContent();
    const std::string printed = PackPackage();
    EXPECT_THAT(printed, testing::EndsWith("status 0\n"));
    EXPECT_THAT(printed, HasSubstr("keln-pack: package "));

    // Every entry stored, so that pages are read straight from the file; their digests, as Python sees them.
    const std::string listed = support::RunPython(R"(
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as package:
    assert package.testzip() is None
    for info in package.infolist():
        assert info.compress_type == zipfile.ZIP_STORED, info.filename
        print(info.filename, hashlib.md5(package.read(info)).hexdigest())
    print(json.loads(package.read('assets/application.json'))['firstScene'])
)",
                                                  {}, {out.PathOf("app.zip")});
    // The listing ends in a newline, so the search starts one character before it and finds the
    // newline in front of the last line. For "a h\nstart.scene\n", 16 characters long, it starts
    // at 14, finds 3, and the substring from 4 is the scene name that Python printed last.
    EXPECT_EQ(listed.substr(listed.rfind('\n', listed.size() - 2) + 1), "start.scene\n");
    for (const char* entry :
         {"assets/resources.bundle", "assets/version.ver", "assets/bundle.ver", "assets/bundles/ui.bundle",
          "assets/lua/meta64.bytes", "assets/lua/pages.bytes", "assets/asm/hotfix/alpha.bytes",
          "assets/asm/metadata/platform.bytes", "assets/Assets/Res/Lang/en/data.bytes"}) {
        // The blank closes the entry's name, because Python prints name, blank, digest. Without it
        // a longer name with the same beginning would pass as well.
        EXPECT_THAT(listed, HasSubstr(std::string(entry) + " ")) << entry;
    }

    // The client launched on the package.
    const std::string packed = out.PathOf("app.zip") + "!/assets";
    // The archive serves as the data path, and its "assets" folder, written after "!/", as the
    // packed path. The persistent folder lies outside the archive.
    support::InOwnProcess({.packed = packed, .data = out.PathOf("app.zip"), .persistent = out.PathOf("data")}, [&] {
        FileTools::Start();
        std::shared_ptr<AssetDB> db;
        ASSERT_TRUE(AssetDBReader::ReadStream(db));
        db->MakeCurrent();
        EXPECT_EQ(db->version.ToString(), "1.0.1");
        const auto module = db->SelectOne<Asset_Hotfix>(AssetType::Hotfix, "asm/hotfix/alpha.bytes");
        ASSERT_TRUE(module);
        // Records of a package are marked Stream, in contrast to those of a site, which
        // ReadDownloaded expects to be Remote.
        EXPECT_EQ(module->storge(), AssetStorge::Stream);
        // Ties the catalogue to the archive: the hash in the record has to be the MD5 that Python
        // computed from the entry's bytes.
        EXPECT_THAT(listed, HasSubstr("assets/asm/hotfix/alpha.bytes " + module->hashCode().ToString()));
        EXPECT_EQ(module->version(), db->version.version);

        ExpectTheClientReadsIt(packed + "/bundles/ui.bundle");
        // The content is packed with protect left at false here, so LoadAssembly has to accept an
        // image that is not protected. ReadDownloaded covers the protected one.
        EXPECT_EQ(ProtectedCode::LoadAssembly(ReadPackedFile(packed + "/asm/hotfix/alpha.bytes")).name(), "alpha");
        EXPECT_EQ(RegisterMetadata(ReadPackedFile(packed + "/asm/metadata/platform.bytes")), MetadataResult::Ok);
    });
}

TEST_F(PackFixture, IconsBecomeRecordsOfTheIconCatalogue) {
    WriteContent();
    // The icon files go below "ui", the folder of bundles/ui.bundle. The manifest names them
    // relative to that folder, so ui/icons/coin.png becomes icons/coin.png.
    content.Write("ui/icons/coin.png", "a picture");
    content.Write("ui/spin.asset", R"({"$type": "keln.ui.SpriteCollection_Dll.Runtime"})");
    std::string manifest = content.Read("content.json");
    // Replacing zero characters inserts the icons in front of the "metadata" key, and the comma at
    // the end of the inserted text keeps the JSON valid. The key has to be in the fixture's
    // manifest, because replace throws when find returns npos.
    manifest.replace(manifest.find("\"metadata\""), 0,
                     R"("icons": [{"key": "coin", "file": "icons/coin.png"},
                                  {"key": "spin", "file": "spin.asset", "type": "Movie"}], )");
    content.Write("content.json", manifest);
    const std::string printed = PackPackage();
    ASSERT_THAT(printed, testing::EndsWith("status 0\n"));
    EXPECT_THAT(printed, HasSubstr("keln-pack: icons: 2"));

    const Device::Paths launch{
        .packed = out.PathOf("app.zip") + "!/assets", .data = out.PathOf("app.zip"), .persistent = out.PathOf("data")};
    support::InOwnProcess(launch, [] {
        FileTools::Start();
        std::shared_ptr<AssetDB> db;
        ASSERT_TRUE(AssetDBReader::ReadStream(db));
        db->MakeCurrent();
        for (const auto& [key, file, type] : {std::tuple("coin", "icons/coin.png", IconType::Image),
                                              std::tuple("spin", "spin.asset", IconType::Movie)}) {
            std::string found;
            IconType kind = IconType::Image;
            ASSERT_TRUE(IconUtils::TryGet(key, found, kind)) << key;
            EXPECT_EQ(found, file);
            EXPECT_EQ(kind, type) << key;
            // The icon leads to the record of what it shows.
            EXPECT_TRUE(db->SelectOne<Asset_Icon>(AssetType::Icon, key)->asset()) << key;
        }
    });
}

/// What a client does with the site's files once it has downloaded them into its cache.
void ReadDownloaded(const std::string& site, const VersionData& published, const std::shared_ptr<AssetDB>& db) {
    FileTools::Start();
    // The recursive copy creates the last folder of its target but not the parents, so the whole
    // path is made first.
    fs::create_directories(FileTools::persistentCachePath());
    fs::copy(site, FileTools::persistentCachePath(), fs::copy_options::recursive);
    int files = 0;
    for (const auto& sheet : db->sheets()) {
        for (const auto& record : sheet->Snapshot()) {
            // The sheets also hold records of objects inside bundles, which have no file of their
            // own. The cast passes over them, so only real files are counted and checked.
            auto* file = dynamic_cast<FileRecord*>(record.get());
            if (!file) continue;
            ++files;
            EXPECT_EQ(file->storge(), AssetStorge::Remote) << record->file;
            EXPECT_EQ(file->version(), published.version);
            // On the site a file's name is its catalogue name followed by its hash, as in
            // lua/pages.bytes.HASH. Changed content therefore gets a new name and leaves the old
            // file in place.
            const std::string path = fmt::format("{}/{}.{}", site, record->file, file->hashCode().ToString());
            // md5sum prints 32 hexadecimal digits before the file name, and only those are
            // compared.
            EXPECT_EQ(support::RunPeer({"md5sum", path}).substr(0, 32), file->hashCode().ToString()) << path;
            // Stands for the finished download: the copied files now lie in the cache, so their
            // records move from Remote to Persist before the catalogue is made current and read.
            file->setStorge(AssetStorge::Persist);
        }
    }
    // The six are the UI bundle, the Lua index, the Lua pages, the alpha module, the platform
    // metadata and the language file.
    EXPECT_EQ(files, 6);
    db->MakeCurrent();

    const auto bundle = db->SelectOne<Asset_Bundle>(AssetType::Bundle, "bundles/ui.bundle");
    const std::string bundleFile =
        fmt::format("{}/bundles/ui.bundle.{}", FileTools::persistentCachePath(), bundle->hashCode().ToString());
    // The files stay protected in the cache; the protection is undone only as the bundle or the
    // module is loaded.
    EXPECT_TRUE(ResourceCipher::IsProtected(ReadFile(bundleFile)));
    ExpectTheClientReadsIt(bundleFile);
    const auto module = db->SelectOne<Asset_Hotfix>(AssetType::Hotfix, "asm/hotfix/alpha.bytes");
    const Bytes image = ReadFile(
        fmt::format("{}/asm/hotfix/alpha.bytes.{}", FileTools::persistentCachePath(), module->hashCode().ToString()));
    EXPECT_TRUE(ResourceCipher::IsProtected(image));
    EXPECT_EQ(ProtectedCode::LoadAssembly(image).name(), "alpha");
}

TEST_F(PackFixture, TheSiteServesProtectedFilesThatTheClientReadsOnceDownloaded) {
    // Has to be set before WriteContent, which copies the flag into content.json; keln-pack sees
    // only that file.
    protect = true;
    WriteContent();
    EXPECT_THAT(PackSite(), testing::EndsWith("status 0\n"));
    const std::string site = out.PathOf("site/android/res");

    // The version file has a fixed place at the root, whereas each catalogue lies in a folder
    // named after its version, with 1.0.1 written as 1_0_1.
    VersionData published;
    ASSERT_TRUE(published.Read(site + "/version.ver"));
    EXPECT_EQ(published.ToString(), "1.0.1");
    auto db = std::make_shared<AssetDB>();
    ASSERT_TRUE(AssetDBDecoder(*db).Decode(ReadFile(site + "/1_0_1/bundle.ver")));

    // A download keeps a site file under the same name in the cache.
    support::InOwnProcess({.packed = out.PathOf("none"), .data = out.PathOf("none"), .persistent = out.PathOf("data")},
                          [&] { ReadDownloaded(site, published, db); });
}

TEST_F(PackFixture, AHigherVersionRewritesOnlyWhatChanged) {
    protect = true;
    WriteContent();
    ASSERT_THAT(PackSite(), testing::EndsWith("status 0\n"));
    const auto first = SiteFiles();

    // The same version again, with the same content: nothing to do.
    EXPECT_THAT(PackSite(), HasSubstr("version 1.0.1 is up to date"));
    EXPECT_EQ(SiteFiles(), first);

    version = "1.0.2";
    lua["ui/panel.lua"] = "return 'new panel'";
    WriteContent();
    // All Lua modules share one pack, so editing ui/panel.lua changes two of the six files: the
    // pages and their index. The bundle, the module, the metadata and the language stay as they
    // were.
    EXPECT_THAT(PackSite(), HasSubstr("version 1.0.2, 2 of 6 files changed"));
    const auto second = SiteFiles();
    std::vector<std::string> added;
    for (const auto& [path, stamp] : second) {
        // A path that is new in the second listing is either the new catalogue or a file whose
        // changed hash gave it another name. Of the paths in both listings, only those named below
        // may have a new time stamp.
        if (!first.contains(path)) {
            added.push_back(path);
        } else if (first.at(path) != stamp) {
            // The index records offsets into the pack; whether they moved depends on how well the new page packs.
            EXPECT_THAT(path, testing::AnyOf("version.ver", testing::StartsWith("lua/meta64.bytes."))) << path;
        }
    }
    EXPECT_THAT(added, testing::Contains("1_0_2/bundle.ver"));
    EXPECT_THAT(added, testing::Contains(testing::StartsWith("lua/pages.bytes.")));
    for (const std::string& path : added) {
        EXPECT_THAT(path, testing::AnyOf("1_0_2/bundle.ver", testing::StartsWith("lua/"))) << path;
    }

    // What did not change keeps the version at which it was published.
    auto db = std::make_shared<AssetDB>();
    ASSERT_TRUE(AssetDBDecoder(*db).Decode(ReadFile(out.PathOf("site/android/res/1_0_2/bundle.ver"))));
    // The first part of a version sits from bit 48 upwards and the last part in the lowest bits.
    // So 1.0.1 is 281474976710656 + 1 and 1.0.2 is 281474976710656 + 2.
    const int64_t v1 = (int64_t{1} << 48) | 1, v2 = (int64_t{1} << 48) | 2;
    EXPECT_EQ(db->SelectOne<Asset_Hotfix>(AssetType::Hotfix, "asm/hotfix/alpha.bytes")->version(), v1);
    EXPECT_EQ(db->SelectOne<Asset_Bundle>(AssetType::Bundle, "bundles/ui.bundle")->version(), v1);
    EXPECT_EQ(db->SelectOne<Asset_Lua>(AssetType::Lua, "lua/pages.bytes")->version(), v2);
    EXPECT_EQ(db->SelectOne<Asset_Lua>(AssetType::Lua, "lua/meta64.bytes")->version(), v2);

    // A published version does not change its content, and the site does not go back.
    lua["Main.lua"] = "return 1";
    WriteContent();
    EXPECT_THAT(PackSite(), testing::MatchesRegex("keln-pack: content [^\n]*\n(keln-pack: [^\n]*\n)*keln-pack: [^\n]*"
                                                  "version 1.0.2 is published already, with other content; raise "
                                                  "the version\nstatus 1\n"));
    version = "1.0.0";
    WriteContent();
    EXPECT_THAT(PackSite(), HasSubstr("the site publishes 1.0.2, newer than 1.0.0\nstatus 1\n"));
    // Compared after both refused runs, and with modification times, so that even a rewrite with
    // equal bytes would show.
    EXPECT_EQ(SiteFiles(), second);
}

}  // namespace
}  // namespace keln::pack
