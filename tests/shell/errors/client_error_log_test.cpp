/*
 * Takes the client error log through its life: boot, capture and grouping, flushes to a queue
 * folder, and uploads to a collector with growing waits. A test boots the log, feeds it errors,
 * then reads the reports in memory, the files in the queue or the requests that a loopback server
 * received. Time runs on two clocks: driven frames move the log's timers, while short real sleeps
 * let worker threads and the network finish. The live instance and the collector's address belong
 * to the process, so the base fixture clears the one and restores the other.
 */
#include "shell/errors/client_error_log.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "framework/foundation/runtime/global_logger.h"
#include "platform/device/device.h"
#include "platform/device/memory_counters.h"
#include "platform/json/json.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/script/lua_state.h"
#include "shell/register_types.h"
#include "tests/shell/process_state.h"
#include "tests/support/driven_frames.h"
#include "tests/support/loopback_server.h"
#include "tests/support/peer.h"
#include "tests/support/script_check.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

namespace fs = std::filesystem;
using platform::Json;
using platform::LogType;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The UTF-8 byte-order mark, three bytes long, which is why reading skips three characters.
constexpr char kBom[] = "\xEF\xBB\xBF";
// The session of a pretended earlier run, in the same shape as the ones that Boot makes: 32
// lower-case hex digits.
constexpr char kOldSession[] = "0123456789abcdef0123456789abcdef";
constexpr char kCollectorPath[] = "/api/client-errors";

class ClientErrorLogTest : public testing::Test {
protected:
    ClientErrorLogTest() {
        support::StartDrivenPlatform();
        RegisterShellTypes();
    }
    // The next test's `Boot` starts a session of its own only once no instance lives, and the collector's address
    // is the process's.
    ~ClientErrorLogTest() override {
        // Every one: a `Boot` while one lives makes another.
        for (const platform::Ref<ClientErrorLog>& log : platform::AllObjects<ClientErrorLog>()) {
            // Destroyed at once, as no further frame of this test would carry out a delayed
            // destruction.
            if (log) platform::DestroyImmediate(log->sceneObject());
        }
        ClientErrorLog::Configure(endpoint_, "");
    }

    std::string PathOf(const std::string& name) const { return data.PathOf("errlog/" + name); }
    bool Exists(const std::string& name) const { return fs::exists(PathOf(name)); }

    /// A queue file or the marker, which must begin with a byte-order mark.
    Json Read(const std::string& name) const {
        const std::string text = data.Read("errlog/" + name);
        EXPECT_TRUE(text.starts_with(kBom)) << name;
        // A missing mark is only noted as a failure and parsing goes on; text shorter than three
        // characters makes substr throw.
        return Json::Parse(text.substr(3));
    }

    // Names come without the folder, in the order that the folder lists them. The startup marker
    // is left out, as it lacks the suffix.
    std::vector<std::string> QueueFiles() const {
        std::vector<std::string> names;
        for (const std::string& file : data.Files()) {
            if (file.ends_with(".event.json")) names.push_back(file.substr(std::string("errlog/").size()));
        }
        return names;
    }

    // Uses the current session, so it is meaningful only after Boot. Files of an earlier run carry
    // that run's session.
    std::string EventFile(const std::string& fingerprint) const {
        return fmt::format("{}-{}.event.json", ClientErrorLog::session(), fingerprint);
    }

    // The milestone goes into the JSON unescaped, so a value that begins with a quote makes the
    // marker unreadable, which one test makes use of.
    void WriteMarker(const std::string& milestone) const {
        data.Write(
            "errlog/startup.json",
            fmt::format(R"({}{{"session_id":"{}","milestone":"{}","client_version":"0.9","platform":"Android"}})", kBom,
                        kOldSession, milestone));
    }

    /// Frames of `seconds` until `done`, giving the pool's worker and the network real time too.
    template <class Condition>
    bool FramesUntil(Condition done, double seconds = 0.25) {
        // Allows at least 8 seconds of real time and, at the default step, 1000 driven seconds.
        // With a step of 0 the log's timers stand still and only work already under way can
        // finish. The condition is evaluated many times and once more at the end, so it should
        // change nothing.
        for (int frame = 0; frame < 4000 && !done(); ++frame) {
            support::RunFrames(1, seconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    shell::ProcessFolder data = shell::ProcessFolder::Persistent();

private:
    // Read before the constructor's body and any Configure of the test, so it holds the address to
    // put back.
    const std::string endpoint_ = ClientErrorLog::endpoint();
};

// Two places with the same body: an optimising build would fold them into one function (noipa keeps them apart)
// and turn the call into a jump that leaves no frame of their own (the barrier after it keeps the frame).
[[gnu::noipa]] void FailHere(const char* message) {
    platform::Log::Error(message);
    asm volatile("" ::: "memory");
}
[[gnu::noipa]] void FailThere(const char* message) {
    platform::Log::Error(message);
    asm volatile("" ::: "memory");
}

TEST_F(ClientErrorLogTest, StacksGroupErrorsAndTheRingFeedsNewReports) {
    ClientErrorLog::Boot();
    // With the info line and the first error, 252 lines are logged by the time the first report is
    // made. The ring keeps the last 200, so it starts at warning 52.
    for (int line = 0; line < 250; ++line) platform::Log::Warning(fmt::format("warning {}", line));
    platform::Log::Info("info");
    // The two calls from different lines of this test must fall into one group; FailThere logs the
    // same message but has to open another.
    FailHere("failed");
    FailHere("failed");
    FailThere("failed");
    platform::Log::Write(LogType::Exception, "password was wrong", "");

    const std::vector<ClientErrorLog::Report> reports = ClientErrorLog::Reports();
    ASSERT_THAT(reports, SizeIs(3));
    EXPECT_EQ(reports[0].type, "Error");
    EXPECT_EQ(reports[0].count, 2);
    EXPECT_EQ(reports[1].count, 1);
    EXPECT_NE(reports[0].fingerprint, reports[1].fingerprint);
    EXPECT_EQ(reports[0].fingerprint, ClientErrorLog::Fingerprint("Error", reports[0].stack, "failed"));
    EXPECT_EQ(reports[0].event_id, ClientErrorLog::session() + "-" + reports[0].fingerprint);
    ASSERT_THAT(reports[0].logs, SizeIs(200));
    EXPECT_EQ(reports[0].logs[0], "Warning: warning 52");
    // The lines are those of the group's first error. Had the second one replaced them, the entry
    // before the last would be "Error: failed".
    EXPECT_EQ(reports[0].logs[198], "Log: info");
    EXPECT_EQ(reports[0].logs[199], "Error: failed");
    // Without a stack, the message decides.
    EXPECT_EQ(reports[2].type, "Exception");
    EXPECT_EQ(reports[2].message, "[redacted sensitive line]");
    // The fingerprint is taken from the redacted message, so messages of one type that are
    // redacted to the same text share a group when they have no stack.
    EXPECT_EQ(reports[2].fingerprint, ClientErrorLog::Fingerprint("Exception", "", "[redacted sensitive line]"));
}

[[gnu::noipa]] void QueueHere() {
    GlobalLogger::Error("queued");
    asm volatile("" ::: "memory");
}
[[gnu::noipa]] void QueueThere() {
    GlobalLogger::Error("queued");
    asm volatile("" ::: "memory");
}

// The framework's log prints every line from one place, at the end of the tick: the stack that it hands on is the
// logging code's.
TEST_F(ClientErrorLogTest, QueuedLinesAreGroupedByWhereTheyWereLogged) {
    ClientErrorLog::Boot();
    QueueHere();
    QueueHere();
    QueueThere();
    // No frame runs here, so this call is what prints the queued lines and lets the log capture
    // them.
    GlobalLogger::Release();
    const std::vector<ClientErrorLog::Report> reports = ClientErrorLog::Reports();
    ASSERT_THAT(reports, SizeIs(2));
    EXPECT_EQ(reports[0].count, 2);
    EXPECT_THAT(reports[0].stack, HasSubstr("QueueHere"));
    EXPECT_THAT(reports[1].stack, HasSubstr("QueueThere"));
}

TEST_F(ClientErrorLogTest, GroupsAndCountsHaveTheirLimits) {
    ClientErrorLog::Boot();
    // One capture more than the count can reach: it stops at 100000.
    for (int i = 0; i < 100'001; ++i) ClientErrorLog::Capture("again", "frame", LogType::Assert);
    // The group above is the first, so errors 0 to 18 fill places 1 to 19 and error 19 finds no
    // room.
    for (int i = 0; i < 20; ++i) ClientErrorLog::Capture(fmt::format("error {}", i), "", LogType::Error);
    ClientErrorLog::Capture("never a report", "", LogType::Warning);
    const std::vector<ClientErrorLog::Report> reports = ClientErrorLog::Reports();
    ASSERT_THAT(reports, SizeIs(20));
    EXPECT_EQ(reports[0].count, 100'000);
    EXPECT_EQ(reports[19].message, "error 18");
    // A captured error enters the ring before its report copies the lines, so it is the last of
    // its own log.
    EXPECT_EQ(reports[19].logs.back(), "Error: error 18");

    // A second boot starts the groups afresh but keeps the session of the live instance.
    const std::string session = ClientErrorLog::session();
    ClientErrorLog::Boot();
    EXPECT_THAT(ClientErrorLog::Reports(), IsEmpty());
    EXPECT_EQ(ClientErrorLog::session(), session);
}

TEST_F(ClientErrorLogTest, AStalledRunBecomesAReportAtTheNextStart) {
    // The earlier run stopped before the login screen, which is what makes the next boot file a
    // stall.
    WriteMarker("config_fetched");
    ClientErrorLog::Boot();
    EXPECT_THAT(ClientErrorLog::session(), ::testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(ClientErrorLog::session(), kOldSession);

    // The file and the event id carry the old session and the plain word startup_stall; the hash
    // appears only in the fingerprint field.
    const Json stall = Read(fmt::format("{}-startup_stall.event.json", kOldSession));
    std::vector<std::string> keys;
    for (const auto& [key, value] : stall.members()) keys.push_back(key);
    // The order of the keys is checked as well as their presence.
    EXPECT_THAT(keys, ElementsAre("event_id", "session_id", "fingerprint", "type", "message", "stack", "logs",
                                  "platform", "client_version", "res_version", "device_model", "os", "account_id",
                                  "role_id", "scene", "last_milestone", "memory_mb", "count", "uptime"));
    EXPECT_EQ(stall["event_id"].AsText(), std::string(kOldSession) + "-startup_stall");
    EXPECT_EQ(stall["session_id"].AsText(), kOldSession);
    EXPECT_EQ(stall["fingerprint"].AsText(),
              ClientErrorLog::Fingerprint("startup_stall", "", "Previous launch did not reach login UI"));
    EXPECT_EQ(stall["type"].AsText(), "startup_stall");
    EXPECT_EQ(stall["message"].AsText(), "Previous launch did not reach login UI");
    EXPECT_EQ(stall["stack"].AsText(), "");
    EXPECT_EQ(stall["logs"].size(), 0u);
    EXPECT_TRUE(stall["logs"].isArray());
    // Platform and version come from the marker, so they describe the run that stalled. The marker
    // holds no system or memory, and those are this device's.
    EXPECT_EQ(stall["platform"].AsText(), "Android");
    EXPECT_EQ(stall["client_version"].AsText(), "0.9");
    EXPECT_EQ(stall["os"].AsText(), platform::Device::operatingSystem());
    EXPECT_EQ(stall["last_milestone"].AsText(), "config_fetched");
    EXPECT_EQ(stall["memory_mb"].AsInt32(), platform::Device::systemMemoryMegabytes());
    EXPECT_TRUE(stall["memory_mb"].kind() == Json::Kind::Integer && stall["count"].kind() == Json::Kind::Integer);
    EXPECT_EQ(stall["count"].AsInt32(), 1);

    const Json marker = Read("startup.json");
    // Boot has already replaced the old marker with one for the new session, so a stall is
    // reported from the old marker once.
    EXPECT_EQ(marker.ToString(), Json::Object({{"session_id", ClientErrorLog::session()},
                                               {"milestone", "splash"},
                                               {"client_version", platform::Device::applicationVersion()},
                                               {"platform", "Linux"}})
                                     .ToString());
}

TEST_F(ClientErrorLogTest, AFinalOrUnreadableMarkerFilesNoStall) {
    // The second value yields a doubled quote in the JSON, which cannot be parsed. Boot must then
    // file nothing and still write a marker of its own.
    for (const std::string_view marker : {"login_ui_shown", "\"broken"}) {
        WriteMarker(std::string(marker));
        ClientErrorLog::Boot();
        EXPECT_THAT(QueueFiles(), IsEmpty()) << marker;
        EXPECT_EQ(Read("startup.json")["milestone"].AsText(), "splash");
        // Without this the second Boot would find a live instance and keep its session.
        if (const platform::Ref<ClientErrorLog> log = ClientErrorLog::instance())
            platform::DestroyImmediate(log->sceneObject());
    }
}

TEST_F(ClientErrorLogTest, MilestonesEndWithTheLoginScreen) {
    ClientErrorLog::Boot();
    ClientErrorLog::Milestone("assets_ready");
    EXPECT_EQ(Read("startup.json")["milestone"].AsText(), "assets_ready");
    ClientErrorLog::Milestone("login_ui_requested");
    EXPECT_EQ(Read("startup.json")["milestone"].AsText(), "login_ui_requested");

    const platform::Ref<platform::SceneObject> parent = platform::SceneObject::Create("Canvas");
    platform::SceneObject::Create("LoginPanel_Server(Clone)", parent->transform());
    // The panel stays active itself but not in the hierarchy, so two driven seconds must pass
    // without it counting as shown.
    parent->SetActive(false);
    support::RunFrames(8, 0.25);
    EXPECT_EQ(Read("startup.json")["milestone"].AsText(), "login_ui_requested");
    parent->SetActive(true);
    // Half a driven second is enough for the log to notice the panel.
    support::RunFrames(2, 0.25);
    EXPECT_EQ(Read("startup.json")["milestone"].AsText(), "login_ui_shown");

    // The login screen is final: neither a later milestone nor Configure, which otherwise records
    // config_fetched, moves the marker on.
    ClientErrorLog::Milestone("later");
    ClientErrorLog::Configure("https://collector.example/api/client-errors", "");
    EXPECT_EQ(Read("startup.json")["milestone"].AsText(), "login_ui_shown");
}

TEST_F(ClientErrorLogTest, ConfigureTakesOnlyPlainHttpsAddressesWithAHostName) {
    ClientErrorLog::Boot();
    const std::string original = ClientErrorLog::endpoint();
    EXPECT_EQ(original, "https://errors.keln.invalid/api/client-errors");
    for (const std::string_view url :
         {"http://collector.example/api/client-errors", "https://collector.example/api?x=1",
          "https://collector.example/api#top", "https://127.0.0.1/api/client-errors", "https://[::1]/api",
          "https://user:pw@collector.example/api", "/api/client-errors", "", "https://"}) {
        // Puts the marker back, so that config_fetched below can only come from this turn's
        // Configure. A refused address still records that milestone.
        ClientErrorLog::Milestone("splash");
        ClientErrorLog::Configure(std::string(url), "");
        EXPECT_EQ(ClientErrorLog::endpoint(), original) << url;
        EXPECT_EQ(Read("startup.json")["milestone"].AsText(), "config_fetched") << url;
    }
    // Surrounding blanks are dropped and the host becomes lower case, while the port and path are
    // kept.
    ClientErrorLog::Configure(" https://Collector.Example:8443/api/client-errors ", "1.2.3");
    EXPECT_EQ(ClientErrorLog::endpoint(), "https://collector.example:8443/api/client-errors");
}

TEST_F(ClientErrorLogTest, FlushesWriteEachChangedGroupWithTheLatestEnvironment) {
    // It ends with the end of the process: a launch of its own.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        ClientErrorLog::Boot();
        support::RunFrames(1);
        ClientErrorLog::Configure("https://collector.example/api/client-errors", "2.0.1");
        ClientErrorLog::Identity("account 7", "password 8");
        ClientErrorLog::Capture("broken", "frame", LogType::Error);
        // A pause flushes at once.
        platform::Engine::SetPaused(true);
        const std::string file = EventFile(ClientErrorLog::Reports()[0].fingerprint);
        // The step of 0 keeps the driven clock still, so the file must come from the pause and not
        // from a timed flush.
        ASSERT_TRUE(FramesUntil([&] { return Exists(file); }, 0));
        platform::Engine::SetPaused(false);
        Json report = Read(file);
        EXPECT_EQ(report["res_version"].AsText(), "2.0.1");
        EXPECT_EQ(report["account_id"].AsText(), "account 7");
        EXPECT_EQ(report["role_id"].AsText(), "[redacted sensitive line]");
        EXPECT_EQ(report["last_milestone"].AsText(), "config_fetched");
        EXPECT_EQ(report["count"].AsInt32(), 1);

        ClientErrorLog::Capture("broken", "frame", LogType::Error);
        // Here the clock moves, and a regular flush has to rewrite the file because the group's
        // count changed.
        ASSERT_TRUE(FramesUntil([&] { return Read(file)["count"].AsInt32() == 2; }));
        EXPECT_EQ(Read(file)["scene"].AsText(), platform::Scene::Active()->name());

        // At the end every group is written once more, in the quit notification.
        ClientErrorLog::Capture("broken", "frame", LogType::Error);
        platform::Engine::Shutdown();
        // Read without running another frame: the shutdown has to finish the write before it
        // returns.
        EXPECT_EQ(Read(file)["count"].AsInt32(), 3);
    });
}

TEST_F(ClientErrorLogTest, AFailedWriteIsTriedAgainAtTheNextFlush) {
    ClientErrorLog::Boot();
    ClientErrorLog::Capture("broken", "frame", LogType::Error);
    const std::string file = EventFile(ClientErrorLog::Reports()[0].fingerprint);
    // A folder in its place makes the write fail.
    fs::create_directories(PathOf(file));
    // The first flush tries and fails during this frame and the real pause after it. The next 12
    // frames are 3 driven seconds, for a further try against the folder.
    support::RunFrames(1, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    support::RunFrames(12, 0.25);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(fs::is_directory(PathOf(file)));
    // This removes only an empty folder, so the failed tries must have left nothing in it.
    fs::remove(PathOf(file));
    ASSERT_TRUE(FramesUntil([&] { return Exists(file); }));
    // Nothing was captured after the failure, so the group must have stayed due for writing by
    // itself.
    EXPECT_EQ(Read(file)["count"].AsInt32(), 1);
}

TEST_F(ClientErrorLogTest, TheQueueKeepsTheNewestFilesWithinItsLimits) {
    struct Case {
        int files;
        int64_t size;
        int expectedLeft;
    };
    // The first case meets the limit on files: 101 and the new one are cut to 100. The second
    // meets the limit of 4194304 bytes: two old files of 1500000 fit beside the new one, a third
    // does not.
    for (const Case test : {Case{101, 10, 100}, Case{4, 1'500'000, 3}}) {
        std::vector<std::string> names;
        for (int i = 0; i < test.files; ++i) {
            // Numbers fall while the file times below rise, so the newest file has the lowest
            // number. Trimming by name would keep the wrong ones.
            names.push_back(fmt::format("old-{:03}.event.json", test.files - i));
            const std::string path = data.Write("errlog/" + names.back(), std::string(test.size, 'x'));
            const timespec time{1'600'000'000 + i, 0};
            const timespec times[2] = {time, time};
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        ClientErrorLog::Boot();
        ClientErrorLog::Capture(fmt::format("broken {}", test.files), "", LogType::Error);
        const std::string file = EventFile(ClientErrorLog::Reports()[0].fingerprint);
        // The file is written before the queue is trimmed.
        ASSERT_TRUE(FramesUntil([&] { return Exists(file) && QueueFiles().size() == size_t(test.expectedLeft); }));
        // The new report takes one place, and the rest go to the files with the latest times:
        // old-002 and old-001 in the second case.
        std::vector<std::string> expected(names.end() - (test.expectedLeft - 1), names.end());
        expected.push_back(file);
        std::sort(expected.begin(), expected.end());
        EXPECT_THAT(QueueFiles(), ElementsAreArray(expected)) << test.files;
        for (const std::string& name : QueueFiles()) fs::remove(PathOf(name));
        platform::DestroyImmediate(ClientErrorLog::instance()->sceneObject());
        // A marker left at an early milestone would make the next Boot file a stall report, one
        // more file than the case counts on.
        fs::remove(PathOf("startup.json"));
    }
}

TEST_F(ClientErrorLogTest, ScriptsReachIt) {
    ClientErrorLog::Boot();
    const std::shared_ptr<platform::LuaState> state = platform::LuaState::Create();
    support::RunChunk(*state, R"(
        local Log = host.keln.ClientErrorLog
        assert(Log.MaxGroups == 20 and Log.MaxFiles == 100 and Log.MaxBytes == 4194304)
        assert(Log.Clean("api_key=1", 100) == "api_key=[redacted]")
        Log.Milestone("lua_ready")
        Log.ResourceVersion("3.1")
        Log.Identity("a", "r")
        Log.Configure("https://collector.example/api/client-errors", "")
        assert(Log.endpoint == "https://collector.example/api/client-errors")
    )");
    // Configure came after the script's own milestone and replaced it.
    EXPECT_EQ(Read("startup.json")["milestone"].AsText(), "config_fetched");
}

/// Uploads, against a collector on loopback.
class ClientErrorLogUpload : public ClientErrorLogTest {
protected:
    // The extra authority lets the client accept the server's own certificate, so uploads run over
    // real HTTPS.
    ClientErrorLogUpload() : server(certificate) { platform::Http::SetExtraCaFile(certificate.file()); }

    void Queue(const std::string& name, const std::string& text) const {
        data.Write("errlog/" + name, std::string(kBom) + text);
    }

    void BootAgainst(const std::string& path = kCollectorPath) {
        ClientErrorLog::Boot();
        // The server is addressed as localhost because Configure refuses a numeric host. Boot
        // comes first, so what was queued before it is found as left by an earlier run.
        ClientErrorLog::Configure(server.UrlOf(path, "localhost"), "");
    }

    /// Runs frames of 0.25 s, each with a little real time for the network, until the collector has `count`
    /// requests; the driven times at which each arrived.
    std::vector<double> ArrivalTimes(size_t count, double limit = 200) {
        std::vector<double> times;
        // Requests are counted from the server's start, not from this call, and times are exact to
        // about one step. If the limit runs out, the list is short and the caller's size check
        // fails.
        for (double now = 0; now < limit && times.size() < count; now += 0.25) {
            support::RunFrames(1, 0.25);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            while (server.requests().size() > times.size()) times.push_back(platform::Clock::realTime());
        }
        return times;
    }

    // Declared before the server, which is built from it.
    const support::TestCertificate certificate;
    support::LoopbackServer server;
};

TEST_F(ClientErrorLogUpload, PostsTheFirstQueuedFileGzippedAndDeletesIt) {
    // Written before the other file, yet expected to be sent after it.
    Queue("b.event.json", R"({"n":2})");
    Queue("a.event.json", R"({"n":1,"text":"bản đồ"})");
    // An unreadable marker adds no stall report, so the two files above are all there is to send.
    data.Write("errlog/startup.json", "\xFF\xFE not a marker");
    server.On(kCollectorPath, {{.body = R"({"ok":true})"}});
    BootAgainst();

    ASSERT_THAT(ArrivalTimes(2), SizeIs(2));
    const std::vector<support::ReceivedRequest> requests = server.requests();
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json");
    EXPECT_EQ(requests[0].headers.at("content-encoding"), "gzip");
    // The 31 tells zlib to expect a gzip header and trailer with the largest window.
    const std::string gunzip =
        "import sys, zlib; sys.stdout.buffer.write(zlib.decompress(sys.stdin.buffer.read(), 31))";
    // The body matches without the byte-order mark, which belongs to the file and is not sent.
    EXPECT_EQ(support::RunPython(gunzip, requests[0].body), R"({"n":1,"text":"bản đồ"})");
    EXPECT_EQ(support::RunPython(gunzip, requests[1].body), R"({"n":2})");
    ASSERT_TRUE(FramesUntil([&] { return QueueFiles().empty(); }, 0));
}

TEST_F(ClientErrorLogUpload, AReportDamagedOnDiskIsDroppedAndTheNextOneGoes) {
    // Twelve zero bytes and, below, an object that is cut short: neither is JSON, so both must
    // leave the queue without a request.
    Queue("a.event.json", std::string(12, '\0'));
    Queue("b.event.json", R"({"n":2)");
    Queue("c.event.json", R"({"n":3})");
    server.On(kCollectorPath, {{.body = R"({"ok":true})"}});
    BootAgainst();

    ASSERT_THAT(ArrivalTimes(1), SizeIs(1));
    const std::string gunzip =
        "import sys, zlib; sys.stdout.buffer.write(zlib.decompress(sys.stdin.buffer.read(), 31))";
    EXPECT_EQ(support::RunPython(gunzip, server.requests()[0].body), R"({"n":3})");
    ASSERT_TRUE(FramesUntil([&] { return QueueFiles().empty(); }, 0));
}

class ClientErrorLogBackOff : public ClientErrorLogUpload, public testing::WithParamInterface<int> {};

TEST_P(ClientErrorLogBackOff, FailuresDoubleTheWaitAndSuccessResetsIt) {
    using Fault = support::ScriptedReply::Fault;
    // The connection ends before any status line, so the client sees a transport error and no
    // reply.
    const support::ScriptedReply cut = {.fault = Fault::Cut, .faultAt = support::ScriptedReply::kBeforeHead};
    const std::vector<std::vector<support::ScriptedReply>> scripts = {
        {{.status = 500}, {.status = 500}, {.status = 500}, {}, {}},
        // A transport error is a failure like a refusal, and so is a redirect, which is not followed.
        {cut, cut, support::ScriptedReply::Redirect(307, "/elsewhere"), {}, {}},
    };
    // The parameter picks a script of three failures and two successes. The first file takes four
    // attempts and the second file one.
    server.On(kCollectorPath, scripts[GetParam()]);
    Queue("a.event.json", "{}");
    Queue("b.event.json", "{}");
    const double start = platform::Clock::realTime();
    BootAgainst();
    const std::vector<double> times = ArrivalTimes(5);
    ASSERT_THAT(times, SizeIs(5));
    const std::vector<double> waits = {times[0] - start, times[1] - times[0], times[2] - times[1], times[3] - times[2],
                                       times[4] - times[3]};
    // The wait starts at 3 seconds and doubles with each failure, to 24 before the fourth attempt.
    // That one succeeds, so the second file waits 3 again.
    const std::vector<double> expected = {3, 6, 12, 24, 3};
    for (size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(waits[i], expected[i], 1.0) << i;
    ASSERT_TRUE(FramesUntil([&] { return QueueFiles().empty(); }, 0));
    // A followed redirect would show up as a request for another path.
    for (const support::ReceivedRequest& request : server.requests()) EXPECT_EQ(request.target, kCollectorPath);
}

INSTANTIATE_TEST_SUITE_P(RefusedOrCut, ClientErrorLogBackOff, testing::Values(0, 1));

TEST_F(ClientErrorLogUpload, AReportThatGrewDuringItsUploadIsSentAgain) {
    // The first reply is held back until Resume, which keeps the first upload open while the
    // report grows.
    server.On(kCollectorPath, {{.fault = support::ScriptedReply::Fault::Stall}, {}});
    BootAgainst();
    ClientErrorLog::Capture("broken", "frame", LogType::Error);
    ASSERT_THAT(ArrivalTimes(1), SizeIs(1));
    ClientErrorLog::Capture("broken", "frame", LogType::Error);
    const std::string file = EventFile(ClientErrorLog::Reports()[0].fingerprint);
    // The file has to hold the new count before the reply is let through; the finished upload must
    // then leave it in the queue.
    ASSERT_TRUE(FramesUntil([&] { return Exists(file) && Read(file)["count"].AsInt32() == 2; }, 0.1));
    server.Resume();
    // The stalled request counts as the first of the two.
    ASSERT_THAT(ArrivalTimes(2), SizeIs(2));
    ASSERT_TRUE(FramesUntil([&] { return QueueFiles().empty(); }, 0));
    const std::string gunzip =
        "import sys, zlib; sys.stdout.buffer.write(zlib.decompress(sys.stdin.buffer.read(), 31))";
    EXPECT_EQ(Json::Parse(support::RunPython(gunzip, server.requests()[1].body))["count"].AsInt32(), 2);
}

TEST_F(ClientErrorLogUpload, ARunMakesAtMostTwentyAttemptsWaitingAtMostTwoMinutes) {
    server.On(kCollectorPath, {{.status = 503}});
    Queue("a.event.json", "{}");
    BootAgainst();
    double delay = 3;
    for (size_t attempt = 0; attempt < 20; ++attempt) {
        // Jumps to half a second before the attempt is due, when none may have been made yet.
        support::RunFrames(1, delay - 0.5);
        ASSERT_EQ(server.requests().size(), attempt);
        // Small steps from here, so that the attempt meets no time-out of the driven clock on its way.
        for (int frame = 0; frame < 12 && server.requests().size() == attempt; ++frame) {
            support::RunFrames(1, 0.25);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        ASSERT_EQ(server.requests().size(), attempt + 1);
        // Frames of no duration let the log take in the refusal, so that the next wait starts from
        // this moment of the driven clock.
        for (int frame = 0; frame < 5; ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            support::RunFrames(1, 0);
        }
        // The waits run 3, 6, 12, 24, 48, 96 and then stay at 120, as twice 96 is over the limit.
        delay = std::min(120.0, 2 * delay);
    }
    // Ten minutes of driven time, five times the longest wait, must bring no further attempt.
    for (int frame = 0; frame < 10; ++frame) {
        support::RunFrames(1, 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_THAT(server.requests(), SizeIs(20));
    // The unsent report stays on disk after the attempts are used up.
    EXPECT_THAT(QueueFiles(), ElementsAre("a.event.json"));
}

}  // namespace
}  // namespace keln
