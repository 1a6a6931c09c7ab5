#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/device/device.h"
#include "shell/cache/bundle_integrity.h"
#include "tests/shell/process_state.h"
#include "tests/support/log_capture.h"
#include "tests/support/relaunch.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

constexpr std::string_view kAbc = "900150983cd24fb0d6963f7d28e17f72";

/// The ids of the process's threads that carry `name`.
std::vector<std::string> ThreadsNamed(std::string_view name) {
    std::vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator task("/proc/self/task", error), end; task != end; task.increment(error)) {
        std::ifstream comm(task->path() / "comm");
        std::string text;
        if (std::getline(comm, text) && text == name) found.push_back(task->path().filename());
    }
    return found;
}

int Niceness(const std::string& task) {
    std::ifstream stat(fmt::format("/proc/self/task/{}/stat", task));
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The fields after the name, which is in parentheses, begin with the state; the niceness is the 17th of them.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 0; i < 17; ++i) fields >> field;
    return std::stoi(field);
}

template <class Condition>
bool Eventually(Condition condition) {
    for (int i = 0; i < 3000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

// The first call of the process starts the scan: a launch of its own.
TEST(BundleIntegrityThreads, BeginScansThePersistentCacheOnceInTheBackground) {
    const shell::ProcessFolder data = shell::ProcessFolder::Persistent();
    const std::string damaged = data.Write(fmt::format("cache/a.{}", kAbc), "abd");
    data.Write(fmt::format("cache/b.{}", kAbc), "abc");
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        support::LogCapture log;

        BundleIntegrity::Begin();
        BundleIntegrity::Begin();

        ASSERT_TRUE(Eventually([&] { return fs::exists(data.PathOf("cache/.verified")); }));
        EXPECT_FALSE(fs::exists(damaged));
        EXPECT_EQ(data.Read("cache/.verified").find("/b."), 0u);
        ASSERT_TRUE(Eventually([&] { return log.messages(platform::LogType::Warning).size() >= 2; }));
        EXPECT_THAT(log.messages(platform::LogType::Warning),
                    ElementsAre(fmt::format("BundleIntegrity: removed corrupted cache file /a.{}", kAbc),
                                "BundleIntegrity: 1 corrupted cache file(s) removed, 2 hashed"));
    });
}

constexpr char kScanningLaunch[] = "KELN_SCANNING_LAUNCH";

// A long scan runs on one named thread below normal priority, and the end of the process stops and joins it: a
// program of its own, which ends as the client does.
TEST(BundleIntegrityThreads, OneLowPriorityThreadThatExitStops) {
    if (!std::getenv(kScanningLaunch)) {
        EXPECT_EQ(support::RunChild("BundleIntegrityThreads.OneLowPriorityThreadThatExitStops",
                                    std::string(kScanningLaunch) + "=1"),
                  0);
        return;
    }
    const shell::ProcessFolder data = shell::ProcessFolder::Persistent();
    const std::string big = data.Write(fmt::format("cache/big.{}", kAbc), "");
    fs::resize_file(big, 8LL << 30);  // sparse: it costs no disk, only reading

    BundleIntegrity::Begin();
    BundleIntegrity::Begin();

    ASSERT_TRUE(Eventually([] { return !ThreadsNamed("BundleIntegrity").empty(); }));
    const std::vector<std::string> scans = ThreadsNamed("BundleIntegrity");
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_GT(Niceness(scans[0]), Niceness(std::to_string(gettid())));
    EXPECT_FALSE(fs::exists(data.PathOf("cache/.verified")));
}

}  // namespace
}  // namespace keln
