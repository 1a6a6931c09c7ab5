/*
 * Sends downloads from a loopback server through a LoadQueue into the persistent folder, and
 * checks how they fare when the cache contains symbolic links or is being scanned. The server's
 * address reaches the downloader through the parsed ResourceURL, so the configuration is parsed
 * before an asset is queued. The tests then run frames until a condition on the queue or the
 * folder holds. They judge the outcome by load results, files on disk and logged warnings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/foundation/runtime/file_tools.h"
#include "framework/runtime/net/load_queue.h"
#include "framework/runtime/net/remote_asset_site.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/core/atomic_file.h"
#include "platform/device/device.h"
#include "shell/cache/bundle_integrity.h"
#include "tests/framework/runtime/net/resource_site.h"
#include "tests/shell/process_state.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

void StartWithPersistentFolder() {
    support::StartDrivenPlatform();
    FileTools::Start();
    ThreadSystem::Setup();
}

// A link planted in the data folder, below the cache or as the cache itself, would have a download land where it
// points: the download fails instead, and nothing is written there.
TEST(CacheScanWithDownloads, ADownloadFollowsNoLinkOutOfTheDataFolder) {
    StartWithPersistentFolder();
    const shell::ProcessFolder persistent = shell::ProcessFolder::Persistent();
    const std::string content = "abc";
    // The hash is the MD5 of "abc" and 3 is its length, so the served content matches the asset
    // and cannot itself be the cause of the error.
    const auto asset = std::make_shared<net_test::TestAsset>("asm/hotfix/hotfix.bytes",
                                                             HashCode::Parse("900150983cd24fb0d6963f7d28e17f72"), 3);
    support::LoopbackServer server;
    server.Serve("/android/res/" + CacheName(*asset), content);
    RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", server.UrlOf("")}}));

    for (const std::string link : {"cache/asm/hotfix", "cache"}) {
        SCOPED_TRACE(link);
        const support::TempFolder elsewhere;
        // For the second link this clears the real cache folder left by the first pass, which
        // would otherwise occupy the link's place. Only the parent is created afterwards:
        // cache/asm in the first pass, the data folder in the second.
        fs::remove_all(persistent.PathOf("cache"));
        fs::create_directories(fs::path(persistent.PathOf(link)).parent_path());
        fs::create_directory_symlink(elsewhere.path(), persistent.PathOf(link));
        const auto queue = LoadQueue::Create(1);
        auto results = std::make_shared<std::vector<LoadResult>>();
        queue->LoadAsset(std::make_shared<Req_AssetFile>(asset, nullptr),
                         [results](auto, LoadResult result) { results->push_back(result); });
        queue->Start();
        ASSERT_TRUE(net_test::RunFramesUntil([&] { return queue->Empty(); }, 0.5));
        EXPECT_THAT(*results, testing::Contains(LoadResult::Error));
        // Checked once the queue is empty; it also rules out a temporary file left at the link's
        // target.
        EXPECT_THAT(elsewhere.Files(), testing::IsEmpty());
        fs::remove(persistent.PathOf(link));
    }
    fs::remove_all(persistent.PathOf("cache"));
}

// The scan started at start-up meets a download that is still under way: it removes the damaged file beside it, leaves
// the download's temporary alone, and the download then lands whole and is found intact by the next scan.
TEST(CacheScanWithDownloads, RemovesADamagedFileAndSparesADownloadInProgress) {
    // The scan is the first of the process: a launch of its own.
    support::InOwnProcess(support::TestProcess::paths(), [] {
        StartWithPersistentFolder();
        const shell::ProcessFolder persistent = shell::ProcessFolder::Persistent();
        const support::LogCapture log;

        const std::string abc = "900150983cd24fb0d6963f7d28e17f72";
        // The name carries the hash of "abc" but the content is "abd". Both are three bytes long,
        // so the size alone does not give the damage away.
        const std::string damaged = persistent.Write("cache/maps/old.bytes." + abc, "abd");
        const std::string content(300'000, 'm');
        // The expected hash comes from the md5sum program, whose output begins with the 32 hex
        // digits.
        const std::string hash = support::RunPeer({"md5sum"}, content).substr(0, 32);
        const auto asset = std::make_shared<net_test::TestAsset>("maps/town.bytes", HashCode::Parse(hash), 300'000);

        support::LoopbackServer server;
        // The reply stops after 100,000 of its 300,000 bytes and goes on only after Resume, which
        // holds the download open for the scan.
        server.On("/android/res/" + CacheName(*asset),
                  {{.body = content, .fault = support::ScriptedReply::Fault::Stall, .faultAt = 100'000}});
        RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", server.UrlOf("")}}));
        const auto queue = LoadQueue::Create(1);
        auto results = std::make_shared<std::vector<LoadResult>>();
        queue->LoadAsset(std::make_shared<Req_AssetFile>(asset, nullptr),
                         [results](auto, LoadResult result) { results->push_back(result); });
        queue->Start();
        const auto temporaries = [&] {
            std::vector<std::string> found;
            for (const std::string& file : persistent.Files())
                if (AtomicFile::IsTemporary(file)) found.push_back(file);
            return found;
        };
        // Frames that take no time, so that the stall does not end the transfer.
        server.WaitForStalls(1);
        // A stalled server does not prove that the client has already created its file, so the
        // temporary is awaited as well.
        ASSERT_TRUE(net_test::RunFramesUntil([&] { return temporaries().size() == 1; }, 0));

        BundleIntegrity::Begin();
        // The appearance of .verified marks the scan as done; the two checks below rely on that.
        ASSERT_TRUE(net_test::RunFramesUntil([&] { return fs::exists(persistent.PathOf("cache/.verified")); }, 0));
        EXPECT_FALSE(fs::exists(damaged));
        EXPECT_EQ(temporaries().size(), 1u);

        server.Resume();
        ASSERT_TRUE(net_test::RunFramesUntil([&] { return queue->Empty(); }));
        EXPECT_THAT(*results, ElementsAre(LoadResult::OK));
        const std::string landed = "cache/" + CacheName(*asset);
        EXPECT_EQ(support::RunPeer({"md5sum", persistent.PathOf(landed)}).substr(0, 32), hash);

        // Begin starts a scan only once in a process, so the second scan is called directly. It
        // has finished on return, and its record can be read at once.
        BundleIntegrity::Scan(persistent.PathOf("cache"));
        EXPECT_EQ(persistent.Read("cache/.verified").find("/" + CacheName(*asset) + "|300000|"), 0u);
        // One file hashed means that the first scan passed over the temporary. The second scan
        // found nothing damaged and adds no warning.
        EXPECT_THAT(log.messages(LogType::Warning),
                    ElementsAre("BundleIntegrity: removed corrupted cache file /maps/old.bytes." + abc,
                                "BundleIntegrity: 1 corrupted cache file(s) removed, 1 hashed"));
    });
}

}  // namespace
}  // namespace keln
