#include <gmock/gmock.h>

#include "tests/framework/assets/process_folders.h"
#include "tests/framework/assets/startup/startup_road.h"
#include "tests/support/test_process.h"

// Start-up across launches of the client, each in a process of its own, as a player starts the game again: code
// modules cannot be unloaded, so one process loads one release.

namespace keln {
namespace {

using startup_test::HotfixModule;
using startup_test::Md5;
using startup_test::ModuleFile;
using startup_test::StartupRoad;

/// One launch in a process of its own, over the process's folders: start-up to its end, and what came of it.
std::string Launch() {
    try {
        auto loader = StartupRoad::Loader();
        Routine start = loader->Start();
        return StartupRoad::RunToEnd(start) ? "release " + std::to_string(StartupRoad::RunningRelease()) : "stalled";
    } catch (const std::exception& e) {
        return std::string("failed: ") + e.what();
    }
}

TEST(StartupLaunches, UpdateOnceThenRunFromTheCacheAndRepairATamperedModule) {
    StartupRoad::Pack(PackedFolder());
    const ModuleFile release2 = {StartupRoad::kModule, 2, HotfixModule(2)};
    // Each launch publishes release 2 on a site of its own, which goes with the launch, and counts its own downloads.
    const auto launch = [&](const std::string& outcome, int downloads) {
        support::InOwnProcess(support::TestProcess::paths(), [&] {
            const StartupRoad road;
            road.PublishRelease2();
            EXPECT_EQ(Launch(), outcome);
            EXPECT_EQ(road.DownloadsOf(release2), downloads);
        });
    };

    launch("release 2", 1);
    launch("release 2", 0);

    const std::string cached = StartupRoad::kModule + std::string(".") + Md5(release2.content);
    support::InOwnProcess(support::TestProcess::paths(),
                          [&] { PersistentFolder().Write("cache/" + cached, HotfixModule(1)); });
    launch("failed: read persit " + cached + " fail", 0);
    launch("release 2", 1);
    EXPECT_EQ(PersistentFolder().Read("cache/" + cached), release2.content);
}

}  // namespace
}  // namespace keln
