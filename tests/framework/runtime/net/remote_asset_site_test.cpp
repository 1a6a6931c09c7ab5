/*
 * Checks how the start reply and the configuration page settle the site's root, its storage and
 * the hot-load switch, and how requests for an asset derive their names, addresses and files from
 * these. It also checks the averaging of the download rate. The site's settings are static, so a
 * test that changes them either runs in a process of its own or puts the storage back at its end.
 */
#include "framework/runtime/net/remote_asset_site.h"

#include <gmock/gmock.h>

#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/download_speed.h"
#include "framework/runtime/net/file_requests.h"
#include "framework/runtime/net/oss.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/device/frame_time.h"
#include "tests/framework/runtime/net/resource_site.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_process.h"

namespace keln::net_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The log member is built before the constructor's body, so the capture already listens while the
// platform and the file tools start.
class RemoteSite : public testing::Test {
protected:
    RemoteSite() {
        support::StartDrivenPlatform();
        FileTools::Start();
    }

    // Releases the logger first, so that lines it still holds reach the capture before the errors
    // are read.
    static std::vector<std::string> Errors(const support::LogCapture& log) {
        GlobalLogger::Release();
        return log.messages(LogType::Error);
    }

    support::LogCapture log;
};

Json Page(std::string_view text) { return Json::Parse(text); }

TEST_F(RemoteSite, TheStartReplyCountsOnceAndThePageReplacesItsSettings) {
    // Once for the process: in one of its own.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        using namespace RemoteAssetSite;
        EXPECT_EQ(GetStorage(), nullptr);
        // With byUrl set, this reply needs no keys and is the one that counts. The second, with a
        // full set of keys, changes nothing: the services below still report byUrl.
        ParseSkdInfo(Page(R"({"oss": {"byUrl": true}})"));
        ParseSkdInfo(
            Page(R"({"oss": {"accessKeyId": "i", "accessKeySecret": "s", "bucketName": "b", "endpoint": "e"}})"));
        EXPECT_TRUE(sdk_parsed());
        // Each call hands out a service of its own, so a name set on the first leaves the second
        // without one. Were they shared, one request could rename the object of another.
        const auto first = std::dynamic_pointer_cast<Oss_Service>(GetStorage());
        const auto second = std::dynamic_pointer_cast<Oss_Service>(GetStorage());
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(first->byUrl());
        first->SetName("android/res/a");
        EXPECT_EQ(second->GetUniqueId(), "");

        // ResourceURL wins over RemoteURL, and a page without oss settings clears the storage that
        // the start reply had set.
        ParseConfigInfo(Page(R"({"ResourceURL": "https://cdn.example/game//", "RemoteURL": "https://other/"})"));
        EXPECT_EQ(GetStorage(), nullptr);
        // One trailing slash is cut and the rest is kept: "game//" becomes "game/", and joining
        // "/android" to it gives "game//android".
        EXPECT_EQ(SiteRoot(), "https://cdn.example/game/");
        EXPECT_EQ(PlatformRoot(), "https://cdn.example/game//android");
        EXPECT_EQ(ResourceRoot(), "https://cdn.example/game//android/res");
        ParseConfigInfo(Page(R"({"RemoteURL": "https://other/"})"));
        EXPECT_EQ(ResourceRoot(), "https://other/android/res");
        // A page with neither address still switches hot loading on and leaves the root from the
        // page before.
        ParseConfigInfo(Page(R"({"HotAsset": "True"})"));
        EXPECT_TRUE(AssetUtils::isHotloadSupported());
        EXPECT_EQ(ResourceRoot(), "https://other/android/res");
        // A site that a network could stand in for is not taken; the root stays as it was.
        for (const char* refused : {"http://cdn.example/game", "http://127.0.0.1.cdn.example/", "cdn.example/game"})
            ParseConfigInfo(Page(fmt::format(R"({{"ResourceURL": "{}"}})", refused)));
        EXPECT_EQ(ResourceRoot(), "https://other/android/res");
        // Plain http is taken for the loopback host. The refused "127.0.0.1.cdn.example" shows
        // that the whole host has to match, not just its beginning.
        ParseConfigInfo(Page(R"({"ResourceURL": "http://127.0.0.1:8080/game"})"));
        EXPECT_EQ(ResourceRoot(), "http://127.0.0.1:8080/game/android/res");
        // One page had no address to use and three were refused, in the order of the loop above.
        // "cdn.example/game" has no scheme, so it is reported as not an address instead of by its
        // host.
        EXPECT_THAT(Errors(log),
                    ElementsAre(testing::HasSubstr("ResourceURL lost"),
                                testing::HasSubstr("ResourceURL refused, not https: cdn.example"),
                                testing::HasSubstr("ResourceURL refused, not https: 127.0.0.1.cdn.example"),
                                testing::HasSubstr("ResourceURL refused, not https: not an address")));
        // The text keeps its own JSON quotes, so strings, a boolean and a number are tried. "TRUE"
        // counts whatever its case, while "yes" and the number 1 switch it off.
        for (const auto& [text, on] :
             {std::pair{R"("yes")", false}, {R"("TRUE")", true}, {"true", true}, {"1", false}}) {
            ParseConfigInfo(Page(fmt::format(R"({{"HotAsset": {}, "ResourceURL": "x"}})", text)));
            EXPECT_EQ(AssetUtils::isHotloadSupported(), on) << text;
        }
    });
}

// The file name is what follows the last slash, without the query. A path that ends in a slash
// gives an empty name, and text without a slash is returned whole.
TEST_F(RemoteSite, NamesOfObjectsAndPages) {
    using namespace RemoteAssetSite;
    EXPECT_EQ(ObjectName("a/b.c"), "android/res/a/b.c");
    EXPECT_EQ(UriToFileName("https://h/p/config.json?v=3"), "config.json");
    EXPECT_EQ(UriToFileName("https://h/p/config.json"), "config.json");
    EXPECT_EQ(UriToFileName("https://h/p/"), "");
    EXPECT_EQ(UriToFileName("config.json"), "config.json");
}

TEST_F(RemoteSite, AnOssObjectNeedsEveryKeyUnlessByUrl) {
    // A null document is refused without an error, which is why the list below has two entries for
    // three refusals.
    EXPECT_EQ(Oss_Setting::TryParse(Json()), nullptr);
    EXPECT_NE(Oss_Setting::TryParse(Page(R"({"byUrl": true})")), nullptr);
    EXPECT_EQ(Oss_Setting::TryParse(Page(R"({"accessKeyId": "i", "accessKeySecret": "s", "bucketName": "b"})")),
              nullptr);
    // Both accessKeyId and bucketName are absent here, yet one error is logged: the check ends at
    // the first missing key.
    EXPECT_EQ(Oss_Setting::TryParse(Page(R"({"accessKeySecret": "s", "endpoint": "e"})")), nullptr);
    EXPECT_THAT(Errors(log), ElementsAre(testing::StartsWith("[GlobalLog]oss.endpoint is null\r\n"),
                                         testing::StartsWith("[GlobalLog]oss.accessKeyId is null\r\n")));
}

TEST_F(RemoteSite, RequestsForAnAssetNameItsFileObjectAndUrl) {
    RemoteAssetSite::setResourceRoot("https://cdn/android/res");
    // The hash is appended to the path after a dot, in the address, the cache file and the object
    // name alike, so a changed asset gets a new name in each of them.
    const TestAsset asset("ui/main.bytes", HashCode::Parse("0123456789abcdef0123456789abcdef"), 10);
    const auto bytes = Req_Bytes::From(asset);
    EXPECT_EQ(bytes->url, "https://cdn/android/res/ui/main.bytes.0123456789abcdef0123456789abcdef");
    EXPECT_EQ(bytes->mode, LoadMode::LoadCache);
    // No storage is configured at this point, so the request carries none. The next lines set one
    // before they build the file request.
    EXPECT_EQ(bytes->storage, nullptr);

    RemoteAssetSite::setStorageConfig(Oss_Setting::TryParse(Page(R"({"byUrl": true})")));
    const auto file = std::make_shared<Req_File>(asset);
    EXPECT_EQ(file->saveFile,
              support::TestProcess::persistentFolder() + "/cache/ui/main.bytes.0123456789abcdef0123456789abcdef");
    EXPECT_EQ(file->fileHashCode(), asset.hashCode());
    EXPECT_EQ(file->storage->GetUniqueId(), "android/res/ui/main.bytes.0123456789abcdef0123456789abcdef");
    // Over HTTP by the url, one attempt.
    EXPECT_NE(std::dynamic_pointer_cast<Http_FileLoader>(file->DirectLoader()), nullptr);

    // A path out of the cache names no file, so that every attempt fails.
    const TestAsset escape("../../etc/passwd", asset.hashCode(), 10);
    // The two parent steps would lead out of the cache folder, so saveFile stays empty and one
    // error is logged.
    EXPECT_EQ(std::make_shared<Req_File>(escape)->saveFile, "");
    EXPECT_EQ(Errors(log).size(), 1u);
    // The storage setting is static and would otherwise reach tests that run later in this
    // process.
    RemoteAssetSite::setStorageConfig(nullptr);
}

TEST_F(RemoteSite, TheDownloadRateAveragesEightSamples) {
    DownloadSpeed meter;
    support::RunFrames(1, 0);
    // Update takes the running total of bytes, not the bytes since the last call. 3000 bytes over
    // 0.3 s are 10000 a second, and divided by eight slots that gives 1250.
    meter.Clear();
    // The first update takes a sample at once: 3000 bytes over 0.3 s, in one slot of eight.
    meter.Update(3000, 0);
    EXPECT_NEAR(meter.speed, 10000 / 8.0, 1);
    // Samples of nothing fill the other slots, and then take the place of the first.
    for (int sample = 0; sample < 7; ++sample) {
        support::RunFrames(1, 0.5);
        meter.Update(3000, 0);
    }
    EXPECT_NEAR(meter.speed, 10000 / 8.0, 1);
    // The ninth sample overwrites the slot of the first. With eight empty samples the average is
    // exactly 0.
    support::RunFrames(1, 0.5);
    meter.Update(3000, 0);
    EXPECT_EQ(meter.speed, 0);
}

TEST_F(RemoteSite, TheDownloadRateKeepsItsSamplesAfterADayOfRunning) {
    // A day on the clock must not spoil the first interval: a new meter that was not cleared still
    // counts 0.3 s for its first sample.
    support::RunFrames(1, 86'400);
    DownloadSpeed meter;
    meter.Update(3000, 0);
    EXPECT_NEAR(meter.speed, 10000 / 8.0, 1);
    support::RunFrames(1, 0.5);
    meter.Update(6000, 0);
    // The total grew from 3000 to 6000, so 3000 bytes in 0.5 s add a sample of 6000 beside the
    // first of 10000. The sum over eight slots is 2000.
    EXPECT_NEAR(meter.speed, (10000 + 6000) / 8.0, 1);
}

}  // namespace
}  // namespace keln::net_test
