/*
 * Tests how the requestStart reply gets its configURL once a receiver is installed: the
 * configuration pages of a list are asked one after the other, and the first accepted one is
 * named, stored in Preferences and searched for account and error log addresses. ConfigLookup
 * installs the bridge on an object named Boot, and its Start helper sends the request and runs
 * driven frames until the reply is there. The pages come from a loopback server, or in the last
 * test from a separate process over TLS. Failed pages show up as warnings.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <signal.h>

#include <filesystem>
#include <future>

#include "platform/device/clock.h"
#include "platform/device/preferences.h"
#include "platform/net/http.h"
#include "platform/scene/scene_object.h"
#include "tests/shell/android/shell_bridge_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/peer.h"

namespace keln {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

struct Receiver final : NativeBridge_Dll {};

class ConfigLookup : public ShellBridge {
protected:
    // The receiver has to be in place before Install. From then on requestStart looks up the pages
    // and replies in a later frame.
    ConfigLookup() {
        root->AddComponent<Receiver>();
        AndroidPlayerNative::Install(root);
        AndroidPlayerNative::errorLogConfigure() = [this](std::string url, std::string version) {
            configured.push_back(url + "|" + version);
            if (url == "https://throw") throw InvalidOperationError("refused");
        };
        Hear({"requestStart"});
    }
    ~ConfigLookup() override {
        // The function set by the constructor holds this object's address. It is put back before
        // the members go, and before the base destructor runs its last two frames.
        AndroidPlayerNative::errorLogConfigure() = errorLogConfigure_;
        DestroyImmediate(root);
    }

    /// Sends "requestStart" with these page addresses and waits for its reply, in frames of `seconds`.
    Json Start(const std::string& list, double seconds = 0.01) {
        NativeManager::debugConfigHttp() = list;
        // An empty heard makes entry 0 the reply to this request, even when a test calls Start
        // several times.
        heard.clear();
        AndroidPlayerNative().CallMethod(Json::Object({{"method", "requestStart"}, {"guid", 1}}));
        EXPECT_THAT(heard, IsEmpty());
        EXPECT_TRUE(RunFramesUntil([&] { return !heard.empty(); }, seconds));
        // When the 30 seconds of RunFramesUntil run out, the failure is already recorded; the
        // empty Json keeps this line from reading past the end of heard.
        return heard.empty() ? Json() : heard[0];
    }

    std::vector<std::string> HostWarnings() const {
        std::vector<std::string> warnings;
        for (const std::string& line : Console()) {
            if (line.starts_with("Warning: ")) warnings.push_back(line.substr(9));
        }
        return warnings;
    }

    // Members are set before the constructor's body runs, so this keeps the function from before
    // the replacement.
    const AndroidPlayerNative::ErrorLogConfigure errorLogConfigure_ = AndroidPlayerNative::errorLogConfigure();
    const Ref<SceneObject> root = SceneObject::Create("Boot");
    support::LoopbackServer server;
    std::vector<std::string> configured;
};

TEST_F(ConfigLookup, AnUnansweredPageTimesOutAndTheNextOneIsTaken) {
    server.On("/slow.json", {support::ScriptedReply::Silence()});
    server.Serve("/config.json",
                 R"({"LoginServerURL":"https://login","ErrorLogURL":"https://localhost:9/api/client-errors",
                                     "AccountURL":"https://account.example/api//"})");
    const std::string slow = server.UrlOf("/slow.json");
    const std::string good = server.UrlOf("/config.json?v=2");
    // The driven clock stands still until frames run, so the first address must be stamped with
    // exactly this time. The second is asked after the timeout and must carry a later one.
    const DateTime asked = Clock::utcNow();

    // Frames of 0.25 driven seconds bring the timeout nearer in real time. The empty piece after
    // the last bar is not asked, as the two requests below show.
    const Json reply = Start(fmt::format(" {} | {} |", slow, good), 0.25);

    EXPECT_EQ(reply["configURL"].AsText(), good);
    EXPECT_EQ(reply["guid"].AsInt32(), 1);
    EXPECT_EQ(reply["brand"].AsText(), "alpha");
    EXPECT_THAT(HostWarnings(), ElementsAre(StartsWith("Config page unavailable: " + slow + " (")));
    EXPECT_EQ(Preferences::GetString("ZuConfigURL"), good);
    // Both slashes at the end are removed, so "/api//" is stored as "/api".
    EXPECT_EQ(Preferences::GetString("ZuAccountURL"), "https://account.example/api");
    EXPECT_THAT(configured, ElementsAre("https://localhost:9/api/client-errors|"));

    // Each address carries the time in ticks as its last query parameter.
    const std::vector<support::ReceivedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, fmt::format("/slow.json?t={}", asked.ticks()));
    EXPECT_THAT(requests[1].target, MatchesRegex(R"(/config\.json\?v=2&t=[0-9]{18})"));
    EXPECT_GT(std::stoll(requests[1].target.substr(requests[1].target.rfind('=') + 1)), asked.ticks());
}

TEST_F(ConfigLookup, WhenEveryPageFailsTheLastAddressIsNamedAndNothingIsStored) {
    // The first three pages arrive but are refused as invalid: one is no object, one lacks
    // LoginServerURL, one is cut off. The 404 counts as unavailable instead, and its warning also
    // gives a reason in brackets.
    server.Serve("/array.json", "[]");
    server.Serve("/nologin.json", R"({"ErrorLogURL":"https://x","AccountURL":"https://y"})");
    server.Serve("/broken.json", R"({"LoginServerURL":)");
    server.On("/gone.json", {{.status = 404, .headers = {}}});
    const std::string gone = server.UrlOf("/gone.json");

    const Json reply = Start(fmt::format("{}||{}|{}|  {}  ", server.UrlOf("/array.json"), server.UrlOf("/nologin.json"),
                                         server.UrlOf("/broken.json"), gone));

    EXPECT_EQ(reply["configURL"].AsText(), gone);
    EXPECT_THAT(HostWarnings(), ElementsAre("Config page invalid: " + server.UrlOf("/array.json"),
                                            "Config page invalid: " + server.UrlOf("/nologin.json"),
                                            "Config page invalid: " + server.UrlOf("/broken.json"),
                                            StartsWith("Config page unavailable: " + gone + " (")));
    // The page without a login address names both other addresses, yet neither may be used,
    // because the page as a whole was refused.
    EXPECT_FALSE(Preferences::HasKey("ZuConfigURL"));
    EXPECT_FALSE(Preferences::HasKey("ZuAccountURL"));
    EXPECT_THAT(configured, IsEmpty());
}

TEST_F(ConfigLookup, AddressesThatAreNoTextsOrEmptyChangeNothing) {
    Preferences::SetString("ZuAccountURL", "https://kept");
    const std::string pages[] = {
        R"({"LoginServerURL":"l","AccountURL":"","ErrorLogURL":"https://throw"})",
        R"({"LoginServerURL":"l","AccountURL":5,"ErrorLogURL":{"url":"https://x"}})",
        R"({"LoginServerURL":"l","AccountURL":["https://y"],"ErrorLogURL":null})",
        R"({"LoginServerURL":"l"})",
    };
    for (size_t i = 0; i < std::size(pages); ++i) {
        const std::string path = fmt::format("/page{}.json", i);
        server.Serve(path, pages[i]);
        EXPECT_EQ(Start(server.UrlOf(path))["configURL"].AsText(), server.UrlOf(path));
        EXPECT_EQ(Preferences::GetString("ZuAccountURL"), "https://kept");
        EXPECT_EQ(Preferences::GetString("ZuConfigURL"), server.UrlOf(path));
    }
    // The error log hears the empty text for every address that is not one; its refusal stops nothing.
    EXPECT_THAT(configured, ElementsAre("https://throw|", "|", "|", "|"));
    EXPECT_THAT(HostWarnings(), IsEmpty());
}

// A network attacker could change a page in plain http, and with it the account, error and resource addresses.
TEST_F(ConfigLookup, OnlyHttpsOrLoopbackPagesAndAddressesAreTaken) {
    Preferences::SetString("ZuAccountURL", "https://kept");
    server.Serve("/plain.json", R"({"LoginServerURL":"l","AccountURL":"http://account.example/",)"
                                R"("ErrorLogURL":"http://collector.example/api/client-errors"})");
    server.On("/moved.json", {{.status = 302, .headers = {{"Location", "http://page.example/config.json"}}}});

    // Plain http off this machine is not even asked, and names no fallback; a redirect from a loopback page is refused.
    const Json refused =
        Start("http://page.example/config.json|" + server.UrlOf("/moved.json") + "|http://10.0.0.2/config.json");
    // The last address is plain http to another machine, so the empty text is given; earlier
    // entries do not serve as a fallback.
    EXPECT_EQ(refused["configURL"].AsText(), "");
    EXPECT_THAT(HostWarnings(), ElementsAre("Config page unavailable: http://page.example/config.json (not https)",
                                            StartsWith("Config page unavailable: " + server.UrlOf("/moved.json")),
                                            "Config page unavailable: http://10.0.0.2/config.json (not https)"));
    EXPECT_THAT(server.requests(), testing::SizeIs(1));
    EXPECT_FALSE(Preferences::HasKey("ZuConfigURL"));

    // A loopback page is taken, but not the plain addresses it names.
    EXPECT_EQ(Start(server.UrlOf("/plain.json"))["configURL"].AsText(), server.UrlOf("/plain.json"));
    EXPECT_EQ(Preferences::GetString("ZuAccountURL"), "https://kept");
    // A refused ErrorLogURL is passed on as the empty text, just like a missing one. The first
    // lookup passed nothing because it accepted no page.
    EXPECT_THAT(configured, ElementsAre("|"));
    // The console still holds the three warnings of the first lookup, so the two new ones are
    // sought among them. They name the host of the refused address, without its path.
    EXPECT_THAT(HostWarnings(),
                testing::IsSupersetOf({"Config page AccountURL refused, not https: account.example",
                                       "Config page ErrorLogURL refused, not https: collector.example"}));
}

TEST_F(ConfigLookup, ScriptFormsGetTheirStartReplyThroughTheManager) {
    server.Serve("/config.json", R"({"LoginServerURL":"https://login"})");
    NativeManager::debugConfigHttp() = server.UrlOf("/config.json");
    NativeManager::Start();
    int replies = 0;
    std::string configUrl;
    // Send writes the guid held by the form object into the Json and hands that to the manager;
    // OnReply passes the answer to the test's function.
    struct StartForm final : NativeForm {
        NativeFormType formType() const override { return NativeFormType::Get; }
        std::string method() const override { return "requestStart"; }
        void Send() override {
            form.Set("guid", guid);
            NativeManager::CallOrSimulate(form);
        }
        void OnReply(Json o) override { done(o); }
        Json form = Json::Object({{"method", "requestStart"}});
        std::function<void(Json)> done;
    };
    const auto form = std::make_shared<StartForm>();
    form->done = [&](Json o) {
        ++replies;
        configUrl = o["configURL"].AsText();
    };
    // Removes the handler that Hear added, so the reply has to reach the form itself.
    NativeManager::ClearHandler();
    NativeManager::Send(form);
    ASSERT_TRUE(RunFramesUntil([&] { return replies > 0; }));
    // Three more frames give a second reply time to arrive, which would raise the count above 1.
    support::RunFrames(3);
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(configUrl, server.UrlOf("/config.json"));
}

/// The stand-in host, but that its log refuses every line.
class RefusingLog final : public AndroidHost {
public:
    void FindClass(std::string_view name) override { host_.FindClass(name); }
    AndroidValue CallStatic(std::string_view name, std::string_view method,
                            std::span<const AndroidValue> arguments) override {
        // Just the log method fails; other calls go on to host_, so what the reply needs from the
        // host still works.
        if (method == "log") throw AndroidError("the log is full");
        return host_.CallStatic(name, method, arguments);
    }
    int32_t versionCode() override { return host_.versionCode(); }
    bool AttachThread() override { return host_.AttachThread(); }
    void DetachThread() override { host_.DetachThread(); }

private:
    StandInHost host_;
};

TEST_F(ConfigLookup, ARefusedWarningStillLetsTheReplyCome) {
    Android::SetHost(std::make_shared<RefusingLog>());
    const support::LogCapture log;
    server.Serve("/array.json", "[]");
    const Json reply = Start(server.UrlOf("/array.json"));
    EXPECT_EQ(reply["configURL"].AsText(), server.UrlOf("/array.json"));
    // The warning moves to the engine's log, with the host's own error in brackets behind it.
    EXPECT_THAT(log.messages(LogType::Warning),
                ElementsAre("Config page invalid: " + server.UrlOf("/array.json") + " [the log is full]"));
}

/// The sample's own services, in a process of their own for as long as this lives.
class SampleServices {
public:
    SampleServices() {
        std::filesystem::create_directories(folder_.PathOf("site"));
        // RunPeer blocks as long as the peer runs, so it gets a thread of its own, and a ready
        // future means that the peer has ended.
        running_ = std::async(std::launch::async, [this] {
            support::RunPeer({"env", "PYTHONPATH=" KELN_SOURCE_FOLDER, "python3", "-m", "sample.services", "--site",
                              folder_.PathOf("site"), "--state", folder_.PathOf("state"), "--no-storage"});
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(folder_.PathOf("state/services.json"))) {
            // A wait of zero just asks whether the peer has ended, so an early exit is noticed
            // without waiting out the 30 seconds.
            const bool ended = running_.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
            if (ended || std::chrono::steady_clock::now() > deadline) {
                throw std::runtime_error("the services did not start");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        state = Json::Parse(folder_.Read("state/services.json"));
    }
    ~SampleServices() {
        // The signal must come before the wait, which would otherwise last as long as the services
        // keep running.
        kill(static_cast<pid_t>(state["pid"].AsInt64()), SIGTERM);
        running_.wait();
    }

    Json state;

private:
    support::TempFolder folder_;
    std::future<void> running_;
};

TEST_F(ConfigLookup, TheSamplesConfigurationPageIsTakenOverTls) {
    const SampleServices services;
    Http::SetExtraCaFile(services.state["certificate"].AsText());
    const std::string page = services.state["configURL"].AsText();

    // The first address is https, so it is not turned down for its scheme; it fails when it is
    // asked, and the lookup goes on to the services' page.
    const Json reply = Start("https://127.0.0.1:1/config.json|" + page);

    EXPECT_EQ(reply["configURL"].AsText(), page);
    EXPECT_THAT(HostWarnings(), ElementsAre(StartsWith("Config page unavailable: https://127.0.0.1:1/config.json (")));
    EXPECT_EQ(Preferences::GetString("ZuConfigURL"), page);
    ASSERT_EQ(configured.size(), 1u);
    EXPECT_THAT(configured[0], HasSubstr("/api/client-errors|"));
}

}  // namespace
}  // namespace keln
