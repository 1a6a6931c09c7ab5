/*
 * Runs start-up against a test site and checks what it downloads, caches, loads and logs. The
 * package is release 1; a test puts files on the site, starts a loader and steps its routine to
 * its end, to an exception or to an expected error line. Each test does this inside Launch, in a
 * process of its own, because a loaded code module stays. StartupFailures adds a cache as an
 * earlier update would leave it. A few tests step a single task or version loader instead of the
 * whole road.
 */
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/diagnostics/report_asset.h"
#include "framework/assets/register_types.h"
#include "framework/assets/startup/aot_tasks.h"
#include "framework/assets/startup/assembly_record.h"
#include "framework/assets/startup/assembly_tasks.h"
#include "framework/assets/startup/release_signature.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/crypto/signature.h"
#include "tests/framework/assets/process_folders.h"
#include "tests/framework/assets/startup/startup_road.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"
#include "tests/support/peer.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using startup_test::HotfixModule;
using startup_test::Md5;
using startup_test::ModuleFile;
using startup_test::StartupRoad;
using startup_test::VersionFile;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Serves both as the file to publish and as the expectation: its content gives the size, the MD5
// and so the name of the cached copy.
const ModuleFile kRelease2 = {StartupRoad::kModule, 2, HotfixModule(2)};

class StartupPipeline : public testing::Test {
protected:
    // The package is complete before any checks run; a test may then add files to it or overwrite
    // them.
    StartupPipeline() { StartupRoad::Pack(packed); }

    // Takes a name relative to the cache folder. A downloaded file lies there under its path, a
    // dot and the MD5 of its content.
    bool CacheHas(const std::string& name) const { return std::filesystem::exists(persistent.PathOf("cache/" + name)); }
    // Nothing here clears the log, so a test that starts up more than once still sees the error
    // lines of its earlier starts.
    std::vector<std::string> Errors() const { return startup_test::ErrorLines(log); }

    /// Runs `checks` in a launch of its own: the road loads the code module "hotfix", which stays for the life of its
    /// process. The launch's road and site are its own, and the site goes when the checks end, with it the last process
    /// that the launch started.
    void Launch(const std::function<void()>& checks) {
        support::InOwnProcess(support::TestProcess::paths(), [&] {
            road.emplace();
            checks();
            road.reset();
        });
    }

    const support::TempFolder& packed = PackedFolder();
    const support::TempFolder& persistent = PersistentFolder();
    // Empty outside the checks of a launch, so a test must not use it before Launch has filled it.
    std::optional<StartupRoad> road;
    support::LogCapture log;
};

TEST_F(StartupPipeline, HigherRemoteVersionDownloadsItsModuleWritesTheRecordsAndLoadsIt) {
    Launch([&] {
        road->PublishRelease2();
        const auto loader = StartupRoad::StartToEnd();
        ASSERT_TRUE(loader);

        EXPECT_EQ(StartupRoad::RunningRelease(), 2);
        EXPECT_EQ(road->DownloadsOf(kRelease2), 1);
        EXPECT_TRUE(loader->remoteHigh);
        EXPECT_EQ(loader->sdkInfo["configURL"].AsText(), NativeManager::debugConfigHttp());
        EXPECT_EQ(NativeManager::configInfo()["HotAsset"].AsText(), "true");
        // The version file takes over the remote version once the update is complete. A later
        // start finds version 2 here and has no reason to download again.
        EXPECT_EQ(persistent.Read("cache/assembly_version.ver"), VersionFile(2));
        AssemblyRecord record;
        record.Read(HotfixDll::asmRecordFile());
        ASSERT_EQ(record.assemblies.size(), 1u);
        // The record ties the path to the version, hash and size of the download, from which a
        // later start can find the cached copy and check it.
        EXPECT_EQ(
            record.assemblies.entries()[0],
            (AssemblyCache{kRelease2.path, 2, HashCode::Parse(Md5(kRelease2.content)), std::ssize(kRelease2.content)}));
        EXPECT_THAT(Errors(), IsEmpty());
    });
}

/// The package carries a new key's public half; the signature of release 2 as the publisher made it.
std::string KeyedPackageAndSignatureOfRelease2(const support::TempFolder& packed) {
    // The key pair lives only as long as this function. The public half goes into the package, and
    // the private half is used once, for the signature below.
    const support::TempFolder keys;
    support::RunPeer({"openssl", "genpkey", "-algorithm", "ed25519", "-out", keys.PathOf("key.pem")});
    support::RunPeer({"openssl", "pkey", "-in", keys.PathOf("key.pem"), "-pubout", "-out", keys.PathOf("key.pub")});
    packed.Write(std::string(ReleaseSignature::KEY_FILE), keys.Read("key.pub"));
    // The signed message is made from the version and a decoded catalogue, not from the catalogue
    // file's bytes. This catalogue must list the same module as the one that PublishRelease2 puts
    // on the site, or the genuine release would be refused.
    AssetDB genuine;
    const std::string catalogue = startup_test::CatalogueFile(2, {kRelease2}, AssetStorge::Remote);
    AssetDBDecoder(genuine, std::vector<AssetType>{AssetType::Hotfix}).Decode(AsBytes(catalogue));
    const Bytes signature =
        Ed25519::Sign(keys.Read("key.pem"), AsBytes(ReleaseSignature::Message(VersionData{2, 0}, genuine)));
    return std::string(AsText(signature));
}

TEST_F(StartupPipeline, APackageWithAKeyTakesAReleaseThatItsPublisherSigned) {
    Launch([&] {
        road->site.Put(std::string(ReleaseSignature::FILE), KeyedPackageAndSignatureOfRelease2(packed));
        road->PublishRelease2();
        const auto loader = StartupRoad::StartToEnd();
        ASSERT_TRUE(loader);
        EXPECT_EQ(StartupRoad::RunningRelease(), 2);
        EXPECT_EQ(road->DownloadsOf(kRelease2), 1);
        // The catalogue is needed for the signature check and again for the update, yet it is
        // fetched once.
        EXPECT_EQ(road->site.CountOf("/ok/android/res/0_0_2/bundle.ver"), 1);
        EXPECT_THAT(Errors(), IsEmpty());
    });
}

// A breached site: another module, and a catalogue that names it with its true hash, under the old signature; or no
// signature at all. The client stays on its release and downloads nothing.
TEST_F(StartupPipeline, APackageWithAKeyStaysOnItsReleaseWhenTheSignatureFails) {
    Launch([&] {
        const std::string signature = KeyedPackageAndSignatureOfRelease2(packed);
        const ModuleFile forged = {StartupRoad::kModule, 2, HotfixModule(1) + "changed"};
        road->Publish(2, {forged});
        // The round without a signature must come first, because a file put on the site stays
        // there for the next round. The order of the two expected refusals follows from it.
        for (const bool signed_ : {false, true}) {
            if (signed_) road->site.Put(std::string(ReleaseSignature::FILE), signature);
            const auto loader = StartupRoad::StartToEnd();
            ASSERT_TRUE(loader);
            EXPECT_FALSE(loader->remoteHigh);
            // Both rounds start up in the same process. That works because both end on release 1,
            // the one release that this process has loaded.
            EXPECT_EQ(StartupRoad::RunningRelease(), 1);
            EXPECT_EQ(road->DownloadsOf(forged), 0);
            EXPECT_FALSE(CacheHas("assembly_version.ver"));
        }
        // The missing signature's download logs its own failures before.
        std::vector<std::string> refusals = Errors();
        // Keeps only the refusals, one for each round, so the download's own lines do not disturb
        // the exact match.
        std::erase_if(refusals, [](const std::string& line) { return line.find("refused") == std::string::npos; });
        EXPECT_THAT(refusals, ElementsAre(HasSubstr("Release 0.0.2 refused, staying on 0.0.1: release.sig cannot be "),
                                          HasSubstr("Release 0.0.2 refused, staying on 0.0.1: the signature does not "
                                                    "match")));
    });
}

TEST_F(StartupPipeline, AMemorySnapshotAfterStartUpReachesTheLongLivedRoot) {
    Launch([&] {
        RegisterAssetTypes();
        road->PublishRelease2();
        const auto loader = StartupRoad::StartToEnd();
        ASSERT_TRUE(loader);
        ASSERT_EQ(StartupRoad::RunningRelease(), 2);

        ReportAsset::SnapMemory({}, {});
        // The snapshot moves on only through these updates. The limit turns a snapshot that never
        // ends into a failed check instead of a hanging test.
        for (int frame = 0; frame < 20000 && ReportAsset::running(); ++frame) CoroutineTask::Update();
        ASSERT_FALSE(ReportAsset::running());
        const std::filesystem::path folder = persistent.PathOf("runTime/memory_snap");
        ASSERT_TRUE(std::filesystem::is_directory(folder));
        // The report's file name is not known here, so the first entry of the folder is taken. An
        // iterator equal to the end means an empty folder and must not be dereferenced.
        const std::filesystem::directory_iterator report(folder);
        ASSERT_NE(report, std::filesystem::directory_iterator());
        EXPECT_THAT(persistent.Read("runTime/memory_snap/" + report->path().filename().string()),
                    HasSubstr("usage: [O]LongLive Base[SceneObject]\r\n"
                              "\t[C]SceneObjectUtils\r\n\t\t[P]longLiveObject (SceneObject)\r\n"));
    });
}

TEST_F(StartupPipeline, EqualOrLowerRemoteVersionDownloadsNothingAndLoadsThePackedModule) {
    Launch([&] {
        // Published as version 1 but with the module of release 2, so a wrong download would show
        // as running release 2.
        road->Publish(1, {{StartupRoad::kModule, 1, HotfixModule(2)}});
        const auto loader = StartupRoad::StartToEnd();
        ASSERT_TRUE(loader);

        EXPECT_FALSE(loader->remoteHigh);
        EXPECT_EQ(StartupRoad::RunningRelease(), 1);
        // Equal versions end the update before the catalogue is even asked for.
        EXPECT_EQ(road->site.CountOf("/ok/android/res/0_0_1/bundle.ver"), 0);
        EXPECT_FALSE(CacheHas("assembly_record.ver"));
        EXPECT_FALSE(CacheHas("assembly_version.ver"));
    });
}

TEST_F(StartupPipeline, HotLoadingOffSkipsTheVersionAndLoadsThePackedModule) {
    Launch([&] {
        // Turns hot loading off while the site does offer a newer release, so only the switch can
        // be what keeps the client on release 1.
        road->Configure(false);
        road->PublishRelease2();
        const auto loader = StartupRoad::StartToEnd();
        ASSERT_TRUE(loader);

        EXPECT_EQ(StartupRoad::RunningRelease(), 1);
        EXPECT_EQ(road->site.CountOf("/ok/android/res/version.ver"), 0);
        EXPECT_FALSE(CacheHas("assembly_version.ver"));
        // The switch is static, so it is turned on again after the test.
        AssetUtils::setIsHotloadSupported(true);
    });
}

TEST_F(StartupPipeline, ACachedModuleVersionCountsOverANewerPackage) {
    Launch([&] {
        // Recorded as version 3, although the module inside reports release 1. The local version
        // is then 3, above the site's 2, and nothing is downloaded.
        const ModuleFile cached = {StartupRoad::kModule, 3, HotfixModule(1)};
        AssemblyRecord record;
        record.assemblies.Put({cached.path, 3, HashCode::Parse(Md5(cached.content)), std::ssize(cached.content)});
        record.Write(HotfixDll::asmRecordFile());
        persistent.Write("cache/" + cached.path + "." + Md5(cached.content), cached.content);
        // The cache counts as a release only with all its parts: the record, the copy under its
        // hashed name and this version file.
        persistent.Write("cache/assembly_version.ver", VersionFile(3));
        road->PublishRelease2();
        const auto loader = StartupRoad::StartToEnd();
        ASSERT_TRUE(loader);

        EXPECT_EQ(loader->localVer.version, 3);
        EXPECT_EQ(StartupRoad::RunningRelease(), 1);
        EXPECT_EQ(road->DownloadsOf(kRelease2), 0);
    });
}

TEST_F(StartupPipeline, DamagedVersionOrRecordFilesCountAsMissing) {
    Launch([&] {
        // A cut version file and a record that does not parse: both record files go, and this start updates again.
        persistent.Write("cache/assembly_version.ver", VersionFile(2).substr(0, 5));
        persistent.Write("cache/assembly_record.ver", "[{\"id\":");
        road->PublishRelease2();
        const auto loader = StartupRoad::StartToEnd();
        ASSERT_TRUE(loader);

        // The loader keeps the version that it found at the beginning, here the package's 1,
        // although it went on to install and run release 2.
        EXPECT_EQ(loader->localVer.version, 1);
        EXPECT_EQ(StartupRoad::RunningRelease(), 2);
        EXPECT_EQ(persistent.Read("cache/assembly_version.ver"), VersionFile(2));
    });
}

TEST_F(StartupPipeline, MissingRemoteVersionStopsStartUpWithOneErrorLine) {
    Launch([&] {
        auto loader = StartupRoad::Loader();
        Routine start = loader->Start();
        // False means that the routine was still waiting when the limit was reached: a missing
        // version file stalls start-up, it does not end it.
        EXPECT_FALSE(StartupRoad::RunToEnd(start, 200));

        const std::string url = road->site.RootOf("ok") + "/android/res/version.ver";
        EXPECT_THAT(Errors(), Contains("keln.assetdb.AppAot_LoadVersion error: url " + url + " is Invalid"));
        // Zero stands for no release running; start-up does not fall back to the packed module
        // here.
        EXPECT_EQ(StartupRoad::RunningRelease(), 0);
    });
}

TEST_F(StartupPipeline, FailedDownloadsAreAllCountedAndLeaveTheRecordsUnwritten) {
    Launch([&] {
        const std::vector<ModuleFile> files = {
            kRelease2, {"asm/metadata/a.bytes", 2, "meta a"}, {"asm/metadata/b.bytes", 2, "meta b"}};
        road->PublishCatalogue(2, files);
        // The catalogue lists three files but only the module is on the site, so both metadata
        // downloads fail.
        road->PublishFile(kRelease2);
        auto loader = StartupRoad::Loader();
        Routine start = loader->Start();
        // Failed downloads count as done too: one success and two failures give done 3, error 2,
        // total 3. The line comes only after all three have finished, not at the first failure.
        const std::string summary = "keln.assetdb.AppAot_LoadAssembly error: load status , done 3, error:2, total:3";
        ASSERT_TRUE(StartupRoad::RunUntil(
            start, log, [&](const auto& errors) { return std::ranges::find(errors, summary) != errors.end(); }));

        std::vector<std::string> failed;
        for (const std::string& line : Errors()) {
            // Keeps the text before the first comma, as in "asm/metadata/a.bytes load fail", and
            // drops the details after it.
            if (line.find(" load fail, ") != std::string::npos) failed.push_back(line.substr(0, line.find(',')));
        }
        // The downloads run side by side and may fail in either order.
        std::ranges::sort(failed);
        EXPECT_THAT(failed, ElementsAre("asm/metadata/a.bytes load fail", "asm/metadata/b.bytes load fail"));
        // The module did arrive, but one failed file is enough to leave both record files
        // unwritten, so a later start does not take a partial update for a whole one.
        EXPECT_FALSE(CacheHas("assembly_record.ver"));
        EXPECT_FALSE(CacheHas("assembly_version.ver"));
        // Start-up stays where it failed.
        EXPECT_FALSE(StartupRoad::RunToEnd(start, 20));
        EXPECT_EQ(StartupRoad::RunningRelease(), 0);
    });
}

TEST_F(StartupPipeline, EntryWhosePathLeavesTheCacheFailsItsDownload) {
    Launch([&] {
        // Below the cache folder, "asm/.." leads back to the cache and the second ".." to its
        // parent, so a copy would land in the persistent folder itself. The check below looks for
        // it there, under its hashed name.
        const ModuleFile evil = {"asm/../../evil.bytes", 2, "evil"};
        road->Publish(2, {kRelease2, evil});
        auto loader = StartupRoad::Loader();
        Routine start = loader->Start();
        const std::string summary = "keln.assetdb.AppAot_LoadAssembly error: load status , done 2, error:1, total:2";
        ASSERT_TRUE(StartupRoad::RunUntil(
            start, log, [&](const auto& errors) { return std::ranges::find(errors, summary) != errors.end(); }));
        EXPECT_FALSE(std::filesystem::exists(persistent.PathOf("evil.bytes." + Md5("evil"))));
        EXPECT_FALSE(CacheHas("assembly_record.ver"));
    });
}

TEST_F(StartupPipeline, RemoteCatalogueThatDoesNotDecodeIsAnErrorOfItsTask) {
    Launch([&] {
        road->PublishRelease2();
        // Replaces the good catalogue that was just published. The version file still says 2, so
        // the client does go on to fetch it.
        road->site.Put("0_0_2/bundle.ver", "not a zlib stream");
        auto loader = StartupRoad::Loader();
        Routine start = loader->Start();
        const std::string prefix = "keln.assetdb.AppAot_LoadAssetDB error: remote bundle.ver decode error";
        ASSERT_TRUE(StartupRoad::RunUntil(start, log, [&](const auto& errors) {
            // Only the beginning of the line is compared, since more text may follow it.
            return std::ranges::any_of(errors, [&](const std::string& line) { return line.starts_with(prefix); });
        }));
        EXPECT_EQ(loader->remoteDB, nullptr);
        EXPECT_EQ(road->DownloadsOf(kRelease2), 0);
        EXPECT_FALSE(CacheHas("assembly_version.ver"));
    });
}

TEST_F(StartupPipeline, MissingRemoteCatalogueIsADownloadError) {
    Launch([&] {
        // The version promises release 2, but no catalogue is put behind it.
        road->site.Put("version.ver", VersionFile(2));
        auto loader = StartupRoad::Loader();
        Routine start = loader->Start();
        ASSERT_TRUE(StartupRoad::RunUntil(start, log, [&](const auto& errors) {
            return std::ranges::find(errors,
                                     "keln.assetdb.AppAot_LoadAssetDB error: remote bundle.ver download error") !=
                   errors.end();
        }));
    });
}

TEST_F(StartupPipeline, UnreachableConfigurationPageStallsWithItsOwnLine) {
    Launch([&] {
        // Points the client at a page that the site does not have. This must happen before the
        // start, which reads the page.
        NativeManager::debugConfigHttp() = road->site.RootOf("ok") + "/android/res/none.json";
        auto loader = StartupRoad::Loader();
        Routine start = loader->Start();
        ASSERT_TRUE(StartupRoad::RunUntil(start, log, [&](const auto& errors) {
            return std::ranges::find(errors, "load config fail") != errors.end();
        }));
        EXPECT_FALSE(StartupRoad::RunToEnd(start, 20));
        // The tasks log their errors under this prefix, so its absence shows that the page's
        // failure is reported by its own line alone.
        for (const std::string& line : Errors()) EXPECT_THAT(line, testing::Not(testing::StartsWith("keln.assetdb.")));
    });
}

TEST_F(StartupPipeline, MetadataListedRemotelyIsDownloadedAndRegisteredFromTheCache) {
    Launch([&] {
        const ModuleFile meta = {"asm/metadata/keln.bytes", 2, "metadata image"};
        road->Publish(2, {kRelease2, meta});
        auto loader = StartupRoad::Loader();
        // The ending ".dll" is optional: "keln.dll" and "keln" both lead to
        // asm/metadata/keln.bytes. The third name is not in the remote catalogue and is read from
        // the package.
        loader->setMetadatas({"keln.dll", "keln", "other.dll"});
        std::vector<std::string> uploaded;
        packed.Write("asm/metadata/other.bytes", "packed image");
        loader->setMetaUploader([&](Bytes bytes, std::string file) {
            uploaded.push_back(file + "=" + std::string(bytes.begin(), bytes.end()));
            // A result other than 0 for one file does not stop start-up, which still has to run to
            // its end.
            return file == "asm/metadata/other.bytes" ? 7 : 0;
        });
        Routine start = loader->Start();
        ASSERT_TRUE(StartupRoad::RunToEnd(start));

        // Files are handed over in the order of the names and a repeated name is not merged, so
        // the same image comes twice. It is still downloaded once and listed once below.
        EXPECT_THAT(uploaded,
                    ElementsAre("asm/metadata/keln.bytes=metadata image", "asm/metadata/keln.bytes=metadata image",
                                "asm/metadata/other.bytes=packed image"));
        EXPECT_THAT(HotfixDll::hotMetaUploaded(), ElementsAre("asm/metadata/keln.bytes"));
        EXPECT_EQ(road->DownloadsOf(meta), 1);
    });
}

}  // namespace
}  // namespace keln

namespace keln {
namespace {

class StartupFailures : public StartupPipeline {
protected:
    /// The record and the cache as an earlier update left them.
    void Cache(const std::vector<ModuleFile>& files, const std::string& content = {}) {
        AssemblyRecord record;
        for (const ModuleFile& file : files) {
            record.assemblies.Put(
                {file.path, file.version, HashCode::Parse(Md5(file.content)), std::ssize(file.content)});
            // A file whose content equals the argument is recorded but gets no copy, which is how
            // a test makes a cached file go missing.
            if (file.content != content) persistent.Write("cache/" + file.path + "." + Md5(file.content), file.content);
        }
        record.Write(HotfixDll::asmRecordFile());
        // The cached release is always 2, whatever versions the files carry, so a site that also
        // offers 2 causes no update.
        persistent.Write("cache/assembly_version.ver", VersionFile(2));
    }
};

TEST_F(StartupFailures, CachedModuleThatTheRuntimeRefusesIsDroppedWithEveryBrokenCopy) {
    Launch([&] {
        // The copy matches its recorded hash, so it passes as a cached file and fails only when
        // the runtime tries to load it.
        const ModuleFile refused = {StartupRoad::kModule, 2, "no module at all"};
        const ModuleFile gone = {"asm/metadata/gone.bytes", 2, "gone"};
        const ModuleFile good = {"asm/metadata/good.bytes", 2, "good"};
        Cache({refused, gone, good}, gone.content);
        road->Publish(2, {refused, gone, good});
        auto loader = StartupRoad::Loader();
        // The record has to list just what start-up loads. Without these names it would be dropped
        // as a whole, before the module is tried.
        loader->setMetadatas({"gone.dll", "good.dll"});
        Routine start = loader->Start();
        // This failure leaves start-up as an exception, unlike the download errors, which log a
        // line and stall.
        EXPECT_EQ(support::ErrorOf([&] { StartupRoad::RunToEnd(start); }), "Assembly [hotfix] from buffer fail");

        AssemblyRecord record;
        record.Read(HotfixDll::asmRecordFile());
        // One failure cleans up every broken entry: the module because it was refused, "gone"
        // because its copy is missing. "good" still matches its hash and keeps both its entry and
        // its copy.
        ASSERT_EQ(record.assemblies.size(), 1u);
        EXPECT_EQ(record.assemblies.entries()[0].id, good.path);
        // Without the version file the next start counts as the package's release 1 and can update
        // again.
        EXPECT_FALSE(CacheHas("assembly_version.ver"));
        EXPECT_FALSE(CacheHas(refused.path + "." + Md5(refused.content)));
        EXPECT_TRUE(CacheHas(good.path + "." + Md5(good.content)));
        EXPECT_EQ(road->DownloadsOf(refused), 0);
    });
}

TEST_F(StartupFailures, RecordedMetadataWhoseCopyIsMissingIsRefused) {
    Launch([&] {
        const ModuleFile meta = {"asm/metadata/keln.bytes", 2, "image"};
        Cache({meta}, meta.content);
        road->Publish(2, {meta});
        // No code modules are asked for, so the record may hold metadata alone; with the usual
        // module it would be refused for lacking it.
        auto loader = StartupRoad::Loader({});
        loader->setMetadatas({"keln.dll"});
        Routine start = loader->Start();
        EXPECT_EQ(support::ErrorOf([&] { StartupRoad::RunToEnd(start); }),
                  "read persit asm/metadata/keln.bytes." + Md5(meta.content) + " fail");
        AssemblyRecord record;
        record.Read(HotfixDll::asmRecordFile());
        EXPECT_TRUE(record.assemblies.empty());
    });
}

TEST_F(StartupFailures, RecordThatIsNotTheCachedReleaseIsDroppedWithTheVersionFile) {
    Launch([&] {
        // One flipped bit turns "asm/metadata/shell.bytes" into "asm'metadata/shell.bytes": still valid JSON, and the
        // package's release 1 metadata would load beside release 2's module.
        struct Case {
            std::vector<ModuleFile> recorded;
            std::vector<std::string> metadatas;
            std::string fault;
        };
        const ModuleFile shell = {"asm/metadata/shell.bytes", 2, "release 2 shell"};
        const ModuleFile renamed = {"asm'metadata/shell.bytes", 2, "release 2 shell"};
        // The record must match the wanted files in both directions. In the first case it lacks
        // one file and holds an unknown one, and the lacking file is the one reported. The second
        // case has a file too many, the third has no module.
        const std::vector<Case> cases = {
            {{kRelease2, renamed}, {"shell.dll"}, "it lacks asm/metadata/shell.bytes"},
            {{kRelease2, shell}, {}, "it holds asm/metadata/shell.bytes, which start-up does not load"},
            {{shell}, {"shell.dll"}, "it lacks asm/hotfix/hotfix.bytes"},
        };
        // The package has a file under the same path, so falling back to it would be possible; the
        // empty upload list below shows that this does not happen.
        packed.Write(shell.path, "release 1 shell");
        road->PublishRelease2();
        // Three starts can share this process because each is refused before a module is loaded.
        for (const Case& c : cases) {
            Cache(c.recorded);
            auto loader = StartupRoad::Loader();
            loader->setMetadatas(c.metadatas);
            std::vector<std::string> uploaded;
            loader->setMetaUploader([&](Bytes, std::string file) {
                uploaded.push_back(file);
                return 0;
            });
            Routine start = loader->Start();
            const std::string message = HotfixDll::asmRecordFile() + " broken: " + c.fault;
            EXPECT_EQ(support::ErrorOf([&] { StartupRoad::RunToEnd(start); }), message);
            // The same text is thrown and logged; the log line goes on with what was dropped.
            EXPECT_THAT(Errors(), Contains(HasSubstr(message + "; dropped with ")));
            EXPECT_THAT(uploaded, IsEmpty());
            EXPECT_EQ(StartupRoad::RunningRelease(), 0);
            EXPECT_FALSE(CacheHas("assembly_record.ver"));
            EXPECT_FALSE(CacheHas("assembly_version.ver"));
            // The copies go as well, including those whose content matched their hash, since the
            // record as a whole is not to be relied on.
            for (const ModuleFile& file : c.recorded) EXPECT_FALSE(CacheHas(file.path + "." + Md5(file.content)));
        }
    });
}

TEST_F(StartupFailures, ModuleNeitherRecordedNorPackedEndsStartUp) {
    Launch([&] {
        // The site's version equals the package's, so there is no update and both modules are
        // looked for in the package, which has only the first.
        road->Publish(1, {});
        auto loader = StartupRoad::Loader({"hotfix", "other"});
        Routine start = loader->Start();
        EXPECT_EQ(support::ErrorOf([&] { StartupRoad::RunToEnd(start); }), "read stream asm/hotfix/other.bytes fail");
        // What was loaded before stays loaded.
        EXPECT_EQ(StartupRoad::RunningRelease(), 1);
    });
}

TEST_F(StartupFailures, RemoteVersionComparesItsSignedVersionWordAlone) {
    Launch([&] {
        struct Case {
            int64_t remote;
            bool higher;
        };
        // The task runs without the configuration step before it, so the site's address is set by
        // hand.
        RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", road->site.RootOf("ok")}}));
        // The last value is negative as a signed number and so lower than 1. Read as unsigned it
        // would be far above 1 and start an update.
        const std::vector<Case> cases = {
            {2, true}, {1, false}, {0, false}, {std::numeric_limits<int64_t>::min() + 2, false}};
        for (const Case& c : cases) {
            road->site.Put("version.ver", VersionFile(c.remote));
            AppAotLoader loader;
            // The 99 in the second field must not matter: the remote version 2 still counts as
            // higher than {1, 99}.
            loader.localVer = {1, 99};
            AppAot_LoadVersion task;
            task.entity = &loader;
            Routine run = task.Start();
            ASSERT_TRUE(StartupRoad::RunToEnd(run)) << c.remote;
            EXPECT_EQ(loader.remoteVer.version, c.remote);
            EXPECT_EQ(loader.remoteHigh, c.higher) << c.remote;
        }
    });
}

TEST_F(StartupFailures, TwoVersionLoadsAtOnceShareOneRequest) {
    Launch([&] {
        road->site.Put("version.ver", VersionFile(7));
        RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", road->site.RootOf("ok")}}));
        VersionLoader first, second;
        Routine a = first.Load();
        Routine b = second.Load();
        // The single bar steps both routines on every frame. With a double bar the second would
        // not be stepped while the first still runs. The loop ends when both are done.
        ASSERT_TRUE(net_test::RunFramesUntil([&] { return !(a.Step() | b.Step()); }));
        EXPECT_EQ(first.version.version, 7);
        EXPECT_EQ(second.version.version, 7);
        // Both loaders have the version, yet the site was asked once.
        EXPECT_EQ(road->site.CountOf("/ok/android/res/version.ver"), 1);
    });
}

}  // namespace
}  // namespace keln

namespace keln {
namespace {

TEST_F(StartupPipeline, DownloadsThatOutliveTheirTaskReportSafely) {
    Launch([&] {
        const ModuleFile meta = {"asm/metadata/late.bytes", 2, std::string(64 * 1024, 'm')};
        road->PublishFile(meta);
        // Cut transfers fail after a while, long after the task is gone.
        RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", road->site.RootOf("cut")}}));
        AppAotLoader loader;
        loader.remoteDB = std::make_shared<AssetDB>();
        auto entry = std::make_shared<Asset_Hotfix>();
        entry->file = meta.path;
        // The entry is filled from the published file, so its hash and size are right and the
        // failure can only come from the cut transfer.
        entry->_version = 2;
        entry->_hashCode = HashCode::Parse(Md5(meta.content));
        entry->_fileSize = std::ssize(meta.content);
        loader.remoteDB->Add(AssetType::Hotfix, entry);
        {
            // The end of this block destroys the routine and then the task while the download is
            // still under way. The loader and its catalogue live on outside.
            auto task = std::make_unique<AppAot_LoadAssembly>();
            task->entity = &loader;
            Routine run = task->Start();
            // One step is enough to begin the download; the routine still waits for it when it is
            // destroyed.
            EXPECT_TRUE(run.Step());
            EXPECT_EQ(task->_total, 1);
        }
        // The failure must still be reported although the task that asked for the file no longer
        // exists.
        ASSERT_TRUE(net_test::RunFramesUntil([&] {
            return std::ranges::any_of(Errors(),
                                       [](const std::string& line) { return line.find(" load fail, ") != line.npos; });
        }));
        // A transfer that was cut leaves no file under the final name.
        EXPECT_FALSE(CacheHas(meta.path + "." + Md5(meta.content)));
    });
}

}  // namespace
}  // namespace keln
