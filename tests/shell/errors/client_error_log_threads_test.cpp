#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/file.h"
#include "platform/device/device.h"
#include "platform/json/json.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "shell/errors/client_error_log.h"
#include "shell/register_types.h"
#include "tests/support/driven_frames.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace keln {
namespace {

namespace fs = std::filesystem;
using platform::Json;
using platform::LogType;
using ::testing::SizeIs;

/// Starts the platform as the client does, with the error log booted before the first scene.
void Launch(const std::string& persistent) {
    support::StartDrivenPlatform();
    RegisterShellTypes();
    platform::Device::SetPaths({.packed = "", .data = "", .persistent = persistent});
    platform::Engine::Start([] {});
}

/// Runs this test program again, with `variable` set, and waits for its end.
int RunChild(const std::string& test, const std::string& variable) {
    std::vector<char*> environment = {const_cast<char*>(variable.c_str())};
    for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
    environment.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe");
    std::string filter = "--gtest_filter=" + test;
    char* arguments[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environment.data()) != 0) return -1;
    int status = 0;
    return waitpid(child, &status, 0) == child ? status : -1;
}

/// The sample's services, as a process of their own, for as long as this lives.
class SampleServices {
public:
    SampleServices() {
        fs::create_directories(folder_.PathOf("site"));
        const std::string path = std::string("PYTHONPATH=") + KELN_SOURCE_FOLDER;
        std::vector<char*> environment = {const_cast<char*>(path.c_str())};
        for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
        environment.push_back(nullptr);
        std::string python = "python3", module = "-m", name = "sample.services", site = "--site",
                    siteFolder = folder_.PathOf("site"), state = "--state", stateFolder = folder_.PathOf("state");
        char* arguments[] = {python.data(),     module.data(), name.data(),        site.data(),
                             siteFolder.data(), state.data(),  stateFolder.data(), nullptr};
        if (posix_spawnp(&pid_, "python3", nullptr, nullptr, arguments, environment.data()) != 0) pid_ = 0;
        const std::string stateFile = folder_.PathOf("state/services.json");
        for (int i = 0; i < 3000 && pid_ && !fs::exists(stateFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (fs::exists(stateFile)) facts = Json::Parse(folder_.Read("state/services.json"));
    }
    ~SampleServices() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    std::vector<std::string> Collected() const {
        std::vector<std::string> reports;
        std::error_code error;
        for (fs::directory_iterator entry(facts["collected"].AsText(), error), end; !error && entry != end;
             entry.increment(error)) {
            if (entry->path().extension() == ".json") reports.push_back(entry->path());
        }
        std::sort(reports.begin(), reports.end());
        return reports;
    }

    Json facts;

private:
    support::TempFolder folder_;
    pid_t pid_ = 0;
};

TEST(ClientErrorLogThreads, CapturesFromManyThreadsWhileFlushing) {
    const support::TempFolder data;
    Launch(data.path());
    constexpr int kThreads = 8;
    constexpr int kErrors = 300;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([thread] {
            for (int i = 0; i < kErrors; ++i) {
                ClientErrorLog::Capture(fmt::format("thread {}", thread), fmt::format("frame {}", thread),
                                        LogType::Error);
                platform::Log::Warning(fmt::format("thread {} warning {}", thread, i));
            }
        });
    }
    for (int frame = 0; frame < 40; ++frame) {
        support::RunFrames(1, 0.5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (std::thread& thread : threads) thread.join();

    const std::vector<ClientErrorLog::Report> reports = ClientErrorLog::Reports();
    ASSERT_THAT(reports, SizeIs(kThreads));
    for (const ClientErrorLog::Report& report : reports) {
        EXPECT_EQ(report.count, kErrors) << report.message;
        const std::string file = data.PathOf(fmt::format("errlog/{}.event.json", report.event_id));
        bool written = false;
        for (int frame = 0; frame < 200 && !written; ++frame) {
            support::RunFrames(1, 0.5);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            written = fs::exists(file) &&
                      Json::Parse(data.Read(fs::relative(file, data.path()).native()).substr(3))["count"].AsInt32() ==
                          kErrors;
        }
        EXPECT_TRUE(written) << file;
    }
}

/// Logs an error from a static destructor, after the error log, its worker and the digest library may be gone.
struct LogsAtExit {
    ~LogsAtExit() { platform::Log::Error("failed while the process ends"); }
};

TEST(ClientErrorLogThreads, CaptureHoldsWhileTheProcessEnds) {
    static LogsAtExit early;
    const support::TempFolder data;
    Launch(data.path());
    static LogsAtExit late;
    std::thread([] {
        for (int i = 0; i < 100; ++i) platform::Log::Error("a thread fails");
    }).detach();
    ClientErrorLog::Capture("before the end", "frame", LogType::Error);
    support::RunFrames(2);
    EXPECT_THAT(ClientErrorLog::Reports(), testing::Not(testing::IsEmpty()));
}

constexpr char kKilledLaunch[] = "KELN_KILLED_LAUNCH";

/// The launch that dies: it gets as far as the configuration page, and is killed there.
[[noreturn]] void DieAfterTheConfigurationPage(const std::string& persistent) {
    Launch(persistent);
    support::RunFrames(2);
    ClientErrorLog::Configure("https://collector.example/api/client-errors", "");
    raise(SIGKILL);
    std::abort();
}

TEST(ClientErrorLogThreads, ALaunchKilledAfterTheConfigurationPagePostsAStallReportNextTime) {
    if (const char* persistent = std::getenv(kKilledLaunch)) DieAfterTheConfigurationPage(persistent);
    const support::TempFolder data;
    const int status = RunChild("ClientErrorLogThreads.ALaunchKilledAfterTheConfigurationPagePostsAStallReportNextTime",
                                std::string(kKilledLaunch) + "=" + data.path());
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const Json marker = Json::Parse(data.Read("errlog/startup.json"));
    ASSERT_EQ(marker["milestone"].AsText(), "config_fetched");
    const std::string killedSession = marker["session_id"].AsText();

    const SampleServices services;
    ASSERT_TRUE(services.facts.isObject());
    platform::Http::SetExtraCaFile(services.facts["certificate"].AsText());
    Launch(data.path());
    // What the configuration page names as "ErrorLogURL".
    ClientErrorLog::Configure(
        fmt::format("https://localhost:{}/api/client-errors", services.facts["ports"]["collector"].AsInt32()), "");
    for (int frame = 0; frame < 400 && services.Collected().empty(); ++frame) {
        support::RunFrames(1, 0.25);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The collector keeps only whole gzip streams of one JSON object.
    ASSERT_THAT(services.Collected(), SizeIs(1));
    const Json report = Json::Parse(platform::AsText(platform::ReadFile(services.Collected()[0])));
    EXPECT_EQ(report["type"].AsText(), "startup_stall");
    EXPECT_EQ(report["session_id"].AsText(), killedSession);
    EXPECT_EQ(report["event_id"].AsText(), killedSession + "-startup_stall");
    EXPECT_EQ(report["last_milestone"].AsText(), "config_fetched");
    EXPECT_EQ(report["message"].AsText(), "Previous launch did not reach login UI");
    for (int frame = 0; frame < 100 && fs::exists(data.PathOf("errlog/" + killedSession + "-startup_stall.event.json"));
         ++frame) {
        support::RunFrames(1, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(fs::exists(data.PathOf("errlog/" + killedSession + "-startup_stall.event.json")));
}

}  // namespace
}  // namespace keln
