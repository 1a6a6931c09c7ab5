/*
 * Checks the commands, queries and log lines that pass through AndroidPlayerNative, judged by the
 * host's console lines and by the replies that NativeManager's handlers receive. A test names the
 * methods to listen for with Hear, calls CallMethod with a Json form and compares what was
 * recorded. Without an installed receiver a reply arrives inside the call, while the host's dialog
 * answer after Install needs frames to run. Host, handlers and page addresses belong to the
 * process, so ShellBridge resets them after a test.
 */
#include "shell/android/android_player_native.h"

#include <gmock/gmock.h>

#include "platform/device/reachability.h"
#include "platform/scene/scene_object.h"
#include "shell/android/config_page.h"
#include "tests/shell/android/shell_bridge_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/script_check.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Install knows nothing of this type, so finding it proves that the lookup goes by the base class.
struct Receiver final : NativeBridge_Dll {};

class PlayerNative : public ShellBridge {};

TEST_F(PlayerNative, CommandsAreAnsweredByTheTable) {
    struct Case {
        std::string form;
        std::vector<std::string> replies;
        std::vector<std::string> console;
    };
    // Expected replies are whole JSON texts, so the order of keys counts too. An answer adds its
    // keys behind those of the request, while an existing key is changed where it stands, as
    // requestPermission's result from false to true. A form without a method is handled as the
    // empty name and ends in the same warning as requestCharge.
    const Case cases[] = {
        {R"({"method":"requestLoginTypes","guid":3})",
         {R"({"method":"requestLoginTypes","guid":3,"LoginTypes":"Account"})"},
         {}},
        {R"({"method":"requestEnterGame","guid":4,"role":"Lan"})",
         {R"({"method":"requestEnterGame","guid":4,"role":"Lan"})"},
         {}},
        {R"({"method":"requestCreateRole","guid":5})", {R"({"method":"requestCreateRole","guid":5})"}, {}},
        {R"({"method":"requestLevelUp","guid":6,"level":9})",
         {R"({"method":"requestLevelUp","guid":6,"level":9})"},
         {}},
        {R"({"method":"postEvent","guid":7})", {R"({"method":"postEvent","guid":7})"}, {}},
        {R"({"method":"requestPermission","guid":8,"result":false})",
         {R"({"method":"requestPermission","guid":8,"result":true})"},
         {}},
        {R"({"method":"toast","guid":9,"content":"Xin chào"})", {}, {"Toast: Xin chào"}},
        {R"({"method":"dialog","guid":10,"title":"Hỏi","content":"Thoát?"})", {}, {"Dialog: Hỏi: Thoát?"}},
        {R"({"method":"alert","guid":11,"title":"Báo","content":"Hết giờ"})", {}, {"Alert: Báo: Hết giờ"}},
        {R"({"method":"logout","guid":12,"account":"an"})",
         {R"({"method":"recvLogout","guid":12,"account":"an"})", R"({"method":"startLogin"})"},
         {}},
        {R"({"method":"requestCharge","guid":13})",
         {R"({"method":"requestCharge","guid":13,"code":-1,"result":false,"error":"unsupported_platform_command"})"},
         {"Warning: Platform command unavailable without publisher SDK: requestCharge"}},
        {R"({"guid":14})", {}, {"Warning: Platform command unavailable without publisher SDK: "}},
    };
    // The logout request's own name is listed as well, so that a reply under it would show up
    // beside recvLogout and startLogin.
    Hear({"requestLoginTypes", "requestEnterGame", "requestCreateRole", "requestLevelUp", "postEvent",
          "requestPermission", "toast", "dialog", "alert", "recvLogout", "logout", "startLogin", "requestCharge"});
    const support::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        replies.clear();
        // Console lines pile up over the cases. With two lines present before a case, the
        // comparison starts at index 2 and sees just what this call wrote.
        const size_t before = Console().size();
        AndroidPlayerNative().CallMethod(Json::Parse(c.form));
        EXPECT_THAT(replies, ElementsAreArray(c.replies));
        const std::vector<std::string> console = Console();
        EXPECT_THAT(std::vector(console.begin() + static_cast<ptrdiff_t>(before), console.end()),
                    ElementsAreArray(c.console));
    }
    // The host's log has the warnings; the engine's has none of them.
    EXPECT_THAT(log.messages(LogType::Warning), IsEmpty());
}

TEST_F(PlayerNative, TheReplyIsTheRequestFormItself) {
    Hear({"recvLogout", "startLogin"});
    Json form = Json::Object({{"method", "logout"}, {"guid", 1}});
    AndroidPlayerNative().CallMethod(form);
    ASSERT_EQ(heard.size(), 2u);
    // Copies of a Json object share their content. The mark set here reaches heard[0], the
    // recvLogout reply, but not heard[1], the startLogin form, which was built separately.
    form.Set("seen", true);
    EXPECT_TRUE(heard[0]["seen"].AsBool());
    EXPECT_FALSE(heard[1]["seen"].AsBool());
}

TEST_F(PlayerNative, StartReplyBeforeInstallNamesTheLastEntryAndArrivesInsideTheCall) {
    Hear({"requestStart"});
    Device::setReachability(Reachability::CarrierData);
    // The last piece between bars is named, without its outer spaces, and there is no step back to
    // an earlier one: the second list ends in a bar, so its last piece is empty and so is the
    // result. Plain http to another machine also gives the empty text, even with an https address
    // before it, but plain http to localhost is kept.
    const std::pair<std::string, std::string> lists[] = {
        {" https://a/cfg | https://b/cfg ", "https://b/cfg"},
        {"https://a/cfg|", ""},
        {"", ""},
        {" https://only ", "https://only"},
        {"https://a/cfg|http://b/cfg", ""},
        {"http://localhost:8000/cfg", "http://localhost:8000/cfg"},
    };
    for (const auto& [list, expected] : lists) {
        SCOPED_TRACE(list);
        heard.clear();
        NativeManager::debugConfigHttp() = list;
        AndroidPlayerNative().CallMethod(Json::Object({{"method", "requestStart"}, {"guid", 7}, {"brand", "old"}}));
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0]["configURL"].AsText(), expected);
    }
    std::vector<std::string> keys;
    for (const auto& [key, value] : heard[0].members()) keys.push_back(key);
    // An existing key keeps its place.
    EXPECT_THAT(keys, ElementsAre("method", "guid", "brand", "netStatus", "mode", "deviceId", "runtime", "lang",
                                  "versionName", "versionCode", "downloadPolicy", "installDir", "configURL"));
    const Json reply = heard[0];
    // The reply has to carry a JSON integer here, not the text "1"; versionCode below keeps the
    // same rule.
    EXPECT_EQ(reply["netStatus"].kind(), Json::Kind::Integer);
    EXPECT_EQ(reply["netStatus"].AsInt32(), 1);
    EXPECT_EQ(reply["brand"].AsText(), "alpha");
    EXPECT_EQ(reply["mode"].AsText(), "debug");
    EXPECT_EQ(reply["deviceId"].AsText(), Device::uniqueId());
    EXPECT_EQ(reply["runtime"].AsText(), "android");
    EXPECT_EQ(reply["lang"].AsText(), "zh_cn");
    EXPECT_EQ(reply["versionName"].AsText(), "2.3.1");
    EXPECT_EQ(reply["versionCode"].kind(), Json::Kind::Integer);
    EXPECT_EQ(reply["versionCode"].AsInt32(), 42);
    EXPECT_EQ(reply["downloadPolicy"].AsInt32(), 0);
    EXPECT_EQ(reply["installDir"].AsText(), support::TestProcess::persistentFolder() + "/download/");
    EXPECT_EQ(reply["guid"].AsInt32(), 7);
}

TEST_F(PlayerNative, QueriesAndNetworkStatusFollowTheDevice) {
    const std::pair<Reachability, int32_t> links[] = {
        {Reachability::None, 0}, {Reachability::CarrierData, 1}, {Reachability::LocalNetwork, 3}};
    for (const auto& [link, bits] : links) {
        Device::setReachability(link);
        EXPECT_EQ(AndroidPlayerNative().GetNetStatus(), bits);
        EXPECT_EQ(AndroidPlayerNative().InvokeMethod(Json::Object({{"method", "netStatus"}})), Value(bits));
        EXPECT_EQ(AndroidPlayerNative().InvokeMethod(Json::Object({{"method", "networkStatus"}})), Value(bits));
    }
    EXPECT_TRUE(AndroidPlayerNative().InvokeMethod(Json::Object({{"method", "getBuildConfig"}})).isNull());
    // The whole console is compared, so the known queries above must have written nothing. The
    // unknown one returns null and leaves a warning instead of throwing.
    EXPECT_THAT(Console(), ElementsAre("Warning: Unsupported platform query: getBuildConfig"));
    EXPECT_TRUE(AndroidPlayerNative().IsValidate());
}

TEST_F(PlayerNative, LogLinesReachTheHostWithTheirLevel) {
    const Ref<SceneObject> context = SceneObject::Create("ctx");
    AndroidPlayerNative().Log("một", context, LogType::Error);
    AndroidPlayerNative().Log("hai", {}, LogType::Exception);
    AndroidPlayerNative().Log("ba", {}, LogType::Log);
    EXPECT_THAT(Console(), ElementsAre("Error: một", "Exception: hai", "Log: ba"));
}

TEST_F(PlayerNative, InstallNamesTheReceiverAndTakesOverTheFactory) {
    const Ref<SceneObject> root = SceneObject::Create("Boot");
    const Ref<Receiver> receiver = root->AddComponent<Receiver>();
    // The component has to be on the object before this call, since host() is expected to name it
    // right after.
    AndroidPlayerNative::Install(root);
    EXPECT_EQ(AndroidPlayerNative::host(), Ref<Behaviour>(receiver));
    NativeManager::Start();
    EXPECT_NE(std::dynamic_pointer_cast<AndroidPlayerNative>(NativeManager::native()), nullptr);
    // The factory must make a new object for each call, so the two pointers differ.
    EXPECT_NE(NativeFactory::GetInterface(), NativeFactory::GetInterface());

    // The host now answers to "Boot": the stand-in host's dialog reply reaches it in a later frame.
    Hear({"dialog"});
    AndroidPlayerNative().CallMethod(Json::Object({{"method", "dialog"}, {"guid", 2}, {"title", "t"}}));
    EXPECT_THAT(replies, IsEmpty());
    support::RunFrames(2);
    EXPECT_THAT(replies, ElementsAre(R"({"method":"dialog","guid":2,"title":"t","result":true})"));
}

TEST_F(PlayerNative, RebootAsksTheApplicationToQuit) {
    // A request to quit is not taken back: a launch of its own.
    support::InOwnProcess(support::TestProcess::paths(), [] {
        EXPECT_FALSE(Engine::quitRequested());
        AndroidPlayerNative().CallMethod(Json::Object({{"method", "reboot"}}));
        EXPECT_TRUE(Engine::quitRequested());
    });
}

// The type is reachable by name because the fixture calls RegisterShellTypes before the chunk
// runs. The reply to the script's call still goes to the C++ handler that Hear added.
TEST_F(PlayerNative, ScriptsReachItByName) {
    Hear({"requestLoginTypes"});
    support::RunChunk(*LuaState::Create(), R"(
        local native = host.keln.AndroidPlayerNative()
        assert(native:IsValidate())
        native:CallMethod(host.platform.Json.Parse('{"method":"requestLoginTypes","guid":1}'))
    )");
    EXPECT_THAT(replies, ElementsAre(R"({"method":"requestLoginTypes","guid":1,"LoginTypes":"Account"})"));
}

class WithoutHost : public ShellBridge {
protected:
    // False skips Android::SetHost. No host is left from an earlier test either, as ShellBridge's
    // destructor sets it to null.
    WithoutHost() : ShellBridge(false) {}
};

TEST_F(WithoutHost, HostFailuresReachTheCallerAndNothingIsAnswered) {
    Hear({"toast", "dialog", "requestStart", "requestCharge"});
    // With a host, requestCharge is answered with an error, but its warning goes to the host
    // first; when that throws, no reply follows. For toast and dialog the host call is the command
    // itself.
    for (const char* method : {"toast", "dialog", "requestStart", "requestCharge"}) {
        SCOPED_TRACE(method);
        EXPECT_THROW(AndroidPlayerNative().CallMethod(Json::Object({{"method", method}, {"guid", 1}})), AndroidError);
    }
    EXPECT_THROW(AndroidPlayerNative().Log("x", {}, LogType::Log), AndroidError);
    EXPECT_THAT(replies, IsEmpty());
}

TEST(ConfigPageText, AddressesAreSplitStampedAndAccepted) {
    // Addresses drops empty pieces but leaves spaces alone, so trimming is up to its caller.
    EXPECT_THAT(ConfigPage::Addresses("|a| b ||c|"), ElementsAre("a", " b ", "c"));
    EXPECT_THAT(ConfigPage::Addresses(""), IsEmpty());
    // The ticks go behind "?" when the address has no query yet, and behind "&" when it has one.
    EXPECT_EQ(ConfigPage::Stamped("https://h/c.json", 638'000'000'000'000'000),
              "https://h/c.json?t=638000000000000000");
    EXPECT_EQ(ConfigPage::Stamped("https://h/c.json?v=2", 5), "https://h/c.json?v=2&t=5");
    // Having the key is enough, even with null as its value. It must match in case and belong to
    // an object, so the bare text "LoginServerURL" is refused although it is valid JSON.
    EXPECT_FALSE(ConfigPage::Accepted(R"({"LoginServerURL":null})").isMissing());
    for (const char* refused : {"[]", "{}", R"({"loginServerURL":"x"})", "not json", "", R"("LoginServerURL")"}) {
        EXPECT_TRUE(ConfigPage::Accepted(refused).isMissing()) << refused;
    }
}

}  // namespace
}  // namespace keln
