#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/core/file.h"
#include "platform/device/device.h"
#include "platform/json/json.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "shell/errors/client_error_log.h"
#include "shell/register_types.h"
#include "tests/shell/process_state.h"
#include "tests/support/driven_frames.h"
#include "tests/support/relaunch.h"
#include "tests/support/sample_services.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

namespace fs = std::filesystem;
using platform::Json;
using platform::LogType;
using ::testing::SizeIs;

/// Starts the platform as the client does, with the error log booted before the first scene, in the process's folders.
void Launch() {
    support::StartDrivenPlatform();
    RegisterShellTypes();
    platform::Engine::Start([] {});
}

TEST(ClientErrorLogThreads, CapturesFromManyThreadsWhileFlushing) {
    const shell::ProcessFolder data = shell::ProcessFolder::Persistent();
    const shell::StartUndone launched;
    Launch();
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

constexpr char kEndingLaunch[] = "KELN_ENDING_LAUNCH";

TEST(ClientErrorLogThreads, CaptureHoldsWhileTheProcessEnds) {
    // The process must end right after the test, with the error log still live: a program of its own.
    if (!std::getenv(kEndingLaunch)) {
        EXPECT_EQ(support::RunChild("ClientErrorLogThreads.CaptureHoldsWhileTheProcessEnds",
                                    std::string(kEndingLaunch) + "=1"),
                  0);
        return;
    }
    static LogsAtExit early;
    Launch();
    static LogsAtExit late;
    std::thread([] {
        for (int i = 0; i < 100; ++i) platform::Log::Error("a thread fails");
    }).detach();
    ClientErrorLog::Capture("before the end", "frame", LogType::Error);
    support::RunFrames(2);
    EXPECT_THAT(ClientErrorLog::Reports(), testing::Not(testing::IsEmpty()));
}

TEST(ClientErrorLogThreads, ALaunchKilledAfterTheConfigurationPagePostsAStallReportNextTime) {
    const shell::ProcessFolder data = shell::ProcessFolder::Persistent();
    const shell::StartUndone launched;
    support::InOwnProcess(data.path(), [] {
        // The launch that dies: it gets as far as the configuration page, and is killed there.
        const pid_t launch = fork();
        if (launch == 0) {
            Launch();
            support::RunFrames(2);
            ClientErrorLog::Configure("https://collector.example/api/client-errors", "");
            raise(SIGKILL);
            std::abort();
        }
        int status = 0;
        ASSERT_EQ(waitpid(launch, &status, 0), launch);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    });
    const Json marker = Json::Parse(data.Read("errlog/startup.json"));
    ASSERT_EQ(marker["milestone"].AsText(), "config_fetched");
    const std::string killedSession = marker["session_id"].AsText();

    const support::SampleServices services;
    ASSERT_TRUE(services.facts.isObject());
    platform::Http::SetExtraCaFile(services.facts["certificate"].AsText());
    Launch();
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
