/*
 * Looks up effects by name in an index asset, once without any index and once with one packed into
 * an application package. The package is written to the persistent folder first, and a separate
 * process is then launched with paths that point into it. The lookups go through static methods
 * that share one library instance.
 */
#include "shell/character/fx_library.h"

#include <gtest/gtest.h>

#include "platform/content/resources.h"
#include "platform/device/device.h"
#include "shell/register_types.h"
#include "tests/shell/process_state.h"
#include "tests/support/bundle_of.h"
#include "tests/support/driven_frames.h"
#include "tests/support/test_process.h"
#include "tests/support/zip_package.h"

namespace {

using namespace platform;
using shell::GVFxLibrary;

class FxLibrary : public testing::Test {
protected:
    void SetUp() override {
        support::StartDrivenPlatform();
        keln::RegisterShellTypes();
    }

    /// The paths of a launch whose application package holds the library's index.
    static Device::Paths Pack(const std::string& index) {
        const std::string resources = support::BundleBytes({{"Grimvale/GVFxLibrary.asset", index},
                                                            {"Grimvale/spark.json", R"({"spark": 1})"},
                                                            {"Grimvale/other.json", R"({"other": 2})"}});
        const keln::shell::ProcessFolder folder = keln::shell::ProcessFolder::Persistent();
        // The archive has to be on disk before the launch, because the returned paths name it and
        // its assets folder.
        const std::string package =
            folder.Write("game.apk", support::ZipPackage({{"assets/resources.bundle", resources}}));
        return {package + "!/assets", package, folder.path()};
    }
};

TEST_F(FxLibrary, WithoutTheIndexEveryLookUpGivesNone) {
    EXPECT_FALSE(GVFxLibrary::Instance());
    EXPECT_FALSE(GVFxLibrary::Json("spark"));
    EXPECT_FALSE(GVFxLibrary::Texture("spark"));
    // Nothing is returned to check: the call only has to come back without failing.
    GVFxLibrary::PlaySound("spark", {}, 1);
}

TEST_F(FxLibrary, NamesCompareWithoutCaseTheFirstEntryWinsAndTheMapsStayAsBuilt) {
    // A package path is a launch of its own.
    support::InOwnProcess(Pack(R"({"$type": "managed.grimvale.GVFxLibrary",
             "jsons": [{"name": "Spark", "asset": "Grimvale/spark.json"}, {"name": "SPARK", "asset": "Grimvale/other.json"},
                       {"name": "", "asset": "Grimvale/other.json"}]})"),
                          [] {
                              const Ref<GVFxLibrary> library = GVFxLibrary::Instance();
                              ASSERT_TRUE(library);
                              EXPECT_EQ(GVFxLibrary::Instance(), library);
                              ASSERT_TRUE(GVFxLibrary::Json("spark"));
                              // Both entries match without regard to case, and the text shows that
                              // the earlier one, spark.json, was kept.
                              EXPECT_EQ(GVFxLibrary::Json("sPaRk")->text(), R"({"spark": 1})");
                              // A name has to match as a whole; a shared beginning is not enough.
                              EXPECT_FALSE(GVFxLibrary::Json("sparks"));
                              EXPECT_FALSE(GVFxLibrary::Texture(""));
                              EXPECT_FALSE(GVFxLibrary::Sound("spark"));
                              // Lookups use the maps built from this list, so emptying it
                              // afterwards takes nothing away.
                              library->jsons.clear();
                              EXPECT_TRUE(GVFxLibrary::Json("spark"));
                              // Unloaded, it is loaded again on the next use.
                              DestroyImmediate(library);
                              EXPECT_TRUE(GVFxLibrary::Instance());
                          });
}

}  // namespace
