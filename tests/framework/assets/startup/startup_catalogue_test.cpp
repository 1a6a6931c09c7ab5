/*
 * Checks which catalogue start-up makes current: the packed one of version 5 or the one in the
 * cache. Each case steps the task by hand for at most five frames and names the result by the file
 * of the catalogue's first entry, so a wrong choice shows as a wrong path. The cached catalogue
 * wins only with a readable, higher version beside it and content that decodes; otherwise the
 * packed one is taken, and when neither can be read the task does not end.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "framework/assets/startup/aot_tasks.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"
#include "tests/framework/assets/startup/startup_road.h"
#include "tests/support/log_capture.h"

namespace keln {
namespace {

using startup_test::CatalogueFile;
using startup_test::VersionFile;

class StartupCatalogue : public testing::Test {
protected:
    StartupCatalogue() {
        support::StartDrivenPlatform();
        folders.packed.Write("version.ver", VersionFile(5));
        folders.packed.Write("bundle.ver",
                             CatalogueFile(5, {{"asm/hotfix/packed.bytes", 5, "p"}}, AssetStorge::Stream));
    }

    /// Runs the task on its own and names the current catalogue by its one entry; "stalled" when it does not end.
    std::string CurrentAfterInit() {
        // Drops the catalogue of the case before, whose entry could otherwise pass for this case's
        // result.
        AssetDB::SetInstance(nullptr);
        AppAot_InitAssetDB task;
        task.entity = loader.get();
        Routine run = task.Start();
        for (int frame = 0; frame < 5; ++frame) {
            if (!run.Step()) {
                const auto sheet = AssetDB::instance()->Sheet(AssetType::Hotfix)->ToArray<Asset_Hotfix>();
                return sheet.empty() ? "empty" : sheet[0]->file;
            }
        }
        return "stalled";
    }

    // Both files are removed first, so a missing value means that the file is absent and not left
    // over from the last case. Removing a file that does not exist is no error.
    void Cache(const std::optional<std::string>& version, const std::optional<std::string>& bundle) const {
        std::filesystem::remove(folders.CacheFile("version.ver"));
        std::filesystem::remove(folders.CacheFile("bundle.ver"));
        if (version) folders.persistent.Write("cache/version.ver", *version);
        if (bundle) folders.persistent.Write("cache/bundle.ver", *bundle);
    }

    CatalogueFolders folders;
    std::shared_ptr<AppAotLoader> loader = std::make_shared<AppAotLoader>();
};

TEST_F(StartupCatalogue, CachedCatalogueCountsOnlyWhenNewerAndReadable) {
    const std::string cached = CatalogueFile(6, {{"asm/hotfix/cached.bytes", 6, "c"}}, AssetStorge::Persist);
    // A whole zlib stream around content that ends too early: it unpacks, and the failure comes
    // from the decoder. The "junk" case fails earlier, at unpacking.
    const Bytes cut = ByteArrayTools::Zip(ByteSpan(std::vector<uint8_t>{0xBA, 0xF4, 0x4F, 0xAB, 3, 0, 0, 0, 6}));
    struct Case {
        const char* what;
        std::optional<std::string> version, bundle;
        const char* current;
    };
    // In the second to fifth rows the cached catalogue is good and the version alone rules it out.
    // In the last three the version is 6, above the packed 5, and the catalogue is at fault.
    const std::vector<Case> cases = {
        {"newer", VersionFile(6), cached, "asm/hotfix/cached.bytes"},
        {"equal", VersionFile(5), cached, "asm/hotfix/packed.bytes"},
        {"older", VersionFile(4), cached, "asm/hotfix/packed.bytes"},
        {"no cached version", std::nullopt, cached, "asm/hotfix/packed.bytes"},
        {"cut version", VersionFile(6).substr(0, 9), cached, "asm/hotfix/packed.bytes"},
        {"newer, no catalogue", VersionFile(6), std::nullopt, "asm/hotfix/packed.bytes"},
        {"newer, catalogue cut short", VersionFile(6), std::string(cut.begin(), cut.end()), "asm/hotfix/packed.bytes"},
        {"newer, catalogue no zlib", VersionFile(6), "junk", "asm/hotfix/packed.bytes"},
    };
    for (const Case& c : cases) {
        Cache(c.version, c.bundle);
        EXPECT_EQ(CurrentAfterInit(), c.current) << c.what;
    }
}

TEST_F(StartupCatalogue, NoReadableCatalogueStallsWithItsOwnLine) {
    support::LogCapture log;
    folders.packed.Write("bundle.ver", "junk");
    // The cached version is higher but has no catalogue beside it, and the packed one was just
    // overwritten, so there is nothing to fall back on.
    Cache(VersionFile(6), std::nullopt);
    EXPECT_EQ(CurrentAfterInit(), "stalled");
    EXPECT_THAT(log.messages(LogType::Error), testing::Contains("init asset db fail"));
}

}  // namespace
}  // namespace keln
