/*
 * Checks the load report of AssetLoadLog: when its flags let a report out, what the text looks
 * like, and where it goes. A test builds bundle records by hand, sets the shared policy, calls Log
 * with a title, the records and a scope, then compares the cache file and the captured log lines
 * with the expected text. The fixture gives each test its own cache folders and log capture, but
 * the policy is reached through a static accessor, so tests set it themselves before they call
 * Log.
 */
#include "framework/assets/catalogue/asset_load_log.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "framework/assets/catalogue/asset_bundle.h"
#include "platform/core/error.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"
#include "tests/support/bundle_of.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace keln {
namespace {

using Policy = AssetLogPolicy;

// The policy values are bit flags of an enum without an operator of its own here, so combining two
// goes through int32_t and casts back.
constexpr Policy operator|(Policy a, Policy b) { return static_cast<Policy>(static_cast<int32_t>(a) | int32_t(b)); }

// Builds a record in memory only; no bundle file has to exist, because the report is made from the
// record's fields.
std::shared_ptr<Asset_Bundle> Record(std::string file, AssetStorge storge, int64_t size,
                                     std::vector<std::string> dependencies = {}) {
    auto record = std::make_shared<Asset_Bundle>();
    record->file = std::move(file);
    record->setStorge(storge);
    record->setFileSize(size);
    record->dependencies = std::move(dependencies);
    return record;
}

std::string FileText(const std::string& path) {
    Bytes bytes;
    // The marker keeps a file that could not be read apart from one that exists and is empty,
    // which would give "".
    if (!FileTools::ReadFile(path, bytes)) return "(missing)";
    return std::string(bytes.begin(), bytes.end());
}

class AssetLoadLogTest : public testing::Test {
protected:
    AssetLoadLogTest() { support::StartDrivenPlatform(); }

    std::vector<std::string> InfoLines() const { return log.messages(LogType::Log); }

    CatalogueFolders folders;
    support::LogCapture log;
};

TEST_F(AssetLoadLogTest, SupportNeedsAnOutputFlagAndASharedScope) {
    // Each row pairs the configured policy with the scope a caller asks for. Support takes two
    // things: an output flag in the policy and a bit shared with the scope. PrintSceneTransfer
    // alone shares the scope but has no output, so it is refused; OutputFile added to it makes the
    // same scope pass.
    const struct {
        Policy policy;
        Policy scope;
        bool supported;
    } cases[] = {
        {Policy::PrintSceneTransfer, Policy::PrintSceneTransfer, false},
        {Policy::PrintSceneTransfer, Policy::OutputLog, false},
        {Policy::OutputLog, Policy::OutputLog, true},
        {Policy::OutputLog, Policy::PrintSceneTransfer, false},
        {Policy::OutputFile | Policy::PrintSceneTransfer, Policy::PrintSceneTransfer, true},
        {Policy::OutputLog | Policy::OutputFile, Policy::OutputFile, true},
        {static_cast<Policy>(0), Policy::OutputLog, false},
    };
    for (const auto& c : cases) {
        AssetLoadLog::policy() = c.policy;
        EXPECT_EQ(AssetLoadLog::IsSupport(c.scope), c.supported)
            << static_cast<int>(c.policy) << " for " << static_cast<int>(c.scope);
    }
}

TEST_F(AssetLoadLogTest, WritesTheReportToTheCacheAndNotToTheLog) {
    const auto open = support::BundleOf({{"ui/icon.png", "png"}}, "ui_main");
    ASSERT_TRUE(open);
    // The sizes sit around the unit steps: 2048 / 1024 prints as 2.000K, 1023 is one short of a K
    // and stays in bytes, and 20 MiB plus 512 KiB prints as 20.500M.
    auto main = Record("bundles/ui_main", AssetStorge::Persist, 2048, {"bundles/shared", "bundles/fonts"});
    // Only this record has an open engine bundle, so only its line has text after "bundle:"; the
    // other two end right there.
    main->nativeBundle = open;
    const std::vector<std::shared_ptr<Asset_Bundle>> bundles = {
        main,
        Record("bundles/tiny", AssetStorge::Stream, 1023),
        Record("bundles/movies", AssetStorge::Remote, 20 * 1024 * 1024 + 512 * 1024),
    };
    // OutputFile picks the destination and PrintSceneTransfer is the bit that matches the scope
    // passed below; either one alone would write no file for that scope.
    AssetLoadLog::policy() = Policy::OutputFile | Policy::PrintSceneTransfer;
    AssetLoadLog::Log("enter town", bundles, Policy::PrintSceneTransfer);

    const std::string expected =
        "enter town\n"
        "bundles/ui_main: storage:Persist, size:2.000K, bundle:" +
        open->ToString() +
        "\n"
        "    |----bundles/shared\n"
        "    |----bundles/fonts\n"
        "bundles/tiny: storage:Stream, size:1023 B, bundle:\n"
        "bundles/movies: storage:Remote, size:20.500M, bundle:\n";
    // The expected text takes in ToString itself, so this separate check makes sure that the value
    // is not empty or unrelated.
    EXPECT_THAT(open->ToString(), testing::StartsWith("ui_main"));
    EXPECT_EQ(FileText(folders.CacheFile("enter town.loadLog")), expected);
    EXPECT_TRUE(InfoLines().empty());

    // A later report of that name replaces the file.
    AssetLoadLog::Log("enter town", {}, Policy::PrintSceneTransfer);
    EXPECT_EQ(FileText(folders.CacheFile("enter town.loadLog")), "enter town\n");
}

TEST_F(AssetLoadLogTest, LogsTheReportWithoutAFileOrNothingOutsideItsScope) {
    const std::vector<std::shared_ptr<Asset_Bundle>> bundles = {Record("bundles/a", AssetStorge::Persist, 10)};
    AssetLoadLog::policy() = Policy::OutputLog;
    AssetLoadLog::Log("scene", bundles, Policy::PrintSceneTransfer);
    // The policy does have an output, but OutputLog and PrintSceneTransfer share no bit, so the
    // call is dropped.
    EXPECT_TRUE(InfoLines().empty());

    AssetLoadLog::Log("scene", bundles, Policy::OutputLog);
    EXPECT_THAT(InfoLines(), testing::ElementsAre("scene\nbundles/a: storage:Persist, size:10 B, bundle:\n"));
    EXPECT_FALSE(std::filesystem::exists(folders.CacheFile("scene.loadLog")));

    // Only output flags and no scope of them: nothing at all.
    AssetLoadLog::policy() = Policy::PrintSceneTransfer;
    AssetLoadLog::Log("quiet", bundles, Policy::PrintSceneTransfer);
    // The count is still the one line from the earlier "scene" report, as the capture is not
    // cleared between calls.
    EXPECT_EQ(InfoLines().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folders.CacheFile("quiet.loadLog")));
}

TEST_F(AssetLoadLogTest, ANameThatIsNoFileNameFailsAndWritesNothing) {
    AssetLoadLog::policy() = Policy::OutputFile | Policy::PrintSceneTransfer;
    // The explicit length 3 keeps the embedded zero byte in the last name; built from the literal
    // alone, the string would end after "a" and be an ordinary file name.
    const std::string names[] = {"../outside", "sub/report", "sub\\report", "/tmp/report", std::string("a\0b", 3)};
    for (const std::string& name : names) {
        EXPECT_THROW(AssetLoadLog::Log(name, {}, Policy::PrintSceneTransfer), ArgumentError) << name;
    }
    // This is where "../outside" would land if it were simply joined to a cache folder directly
    // below the persistent one.
    EXPECT_FALSE(std::filesystem::exists(folders.persistent.path() + "/outside.loadLog"));
    EXPECT_FALSE(std::filesystem::exists(folders.CacheFile("sub")));
    // Nothing was written anywhere in the persistent folder.
    EXPECT_FALSE(std::filesystem::exists(FileTools::persistentCachePath()));
}

}  // namespace
}  // namespace keln
