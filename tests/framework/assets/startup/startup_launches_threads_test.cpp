#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/framework/assets/startup/startup_road.h"

// Start-up across launches of the client, each in a process of its own, as a player starts the game again: code
// modules cannot be unloaded, so one process loads one release.

namespace keln {
namespace {

using startup_test::HotfixModule;
using startup_test::Md5;
using startup_test::ModuleFile;
using startup_test::StartupRoad;

constexpr char kLaunch[] = "KELN_STARTUP_LAUNCH";
constexpr char kTestName[] = "StartupLaunches.UpdateOnceThenRunFromTheCacheAndRepairATamperedModule";

/// One launch: start-up to its end, and what came of it written to the result file.
[[noreturn]] void Launch(const std::string& folders) {
    std::istringstream fields(folders);
    std::string packed, persistent, config, result;
    std::getline(fields, packed, '\n');
    std::getline(fields, persistent, '\n');
    std::getline(fields, config, '\n');
    std::getline(fields, result, '\n');
    StartupRoad::StartClient(packed, persistent);
    NativeManager::debugConfigHttp() = config;
    std::string outcome;
    try {
        auto loader = StartupRoad::Loader();
        Routine start = loader->Start();
        outcome = StartupRoad::RunToEnd(start) ? "release " + std::to_string(StartupRoad::RunningRelease()) : "stalled";
    } catch (const std::exception& e) {
        outcome = std::string("failed: ") + e.what();
    }
    std::ofstream(result) << outcome;
    // The workers may still be parked; this process has said what it had to say.
    std::_Exit(0);
}

TEST(StartupLaunches, UpdateOnceThenRunFromTheCacheAndRepairATamperedModule) {
    if (const char* folders = std::getenv(kLaunch)) Launch(folders);
    const support::TempFolder packed, persistent, control;
    StartupRoad::Pack(packed);
    const StartupRoad road(packed.path(), persistent.path());
    const ModuleFile release2 = {StartupRoad::kModule, 2, HotfixModule(2)};
    road.PublishRelease2();

    const auto launch = [&] {
        const std::string variable = std::string(kLaunch) + "=" + packed.path() + "\n" + persistent.path() + "\n" +
                                     NativeManager::debugConfigHttp() + "\n" + control.PathOf("result");
        std::vector<char*> environment = {const_cast<char*>(variable.c_str())};
        for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
        environment.push_back(nullptr);
        std::string self = std::filesystem::read_symlink("/proc/self/exe");
        std::string filter = std::string("--gtest_filter=") + kTestName;
        char* arguments[] = {self.data(), filter.data(), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environment.data()) != 0)
            return std::string();
        int status = 0;
        waitpid(child, &status, 0);
        return control.Read("result");
    };

    EXPECT_EQ(launch(), "release 2");
    EXPECT_EQ(road.DownloadsOf(release2), 1);
    EXPECT_EQ(launch(), "release 2");
    EXPECT_EQ(road.DownloadsOf(release2), 1);

    const std::string cached = StartupRoad::kModule + std::string(".") + Md5(release2.content);
    persistent.Write("cache/" + cached, HotfixModule(1));
    EXPECT_EQ(launch(), "failed: read persit " + cached + " fail");
    EXPECT_EQ(launch(), "release 2");
    EXPECT_EQ(road.DownloadsOf(release2), 2);
    EXPECT_EQ(persistent.Read("cache/" + cached), release2.content);
}

}  // namespace
}  // namespace keln
