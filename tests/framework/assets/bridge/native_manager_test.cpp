/*
 * Exercises the path of a command out through NativeManager and of its reply back to a script
 * callback, a delegate or the scene object's bridge component. Tests that must control the replies
 * install a recording host and then feed answers in by hand through OnReply or SendMessage; the
 * others use the default bridge, which answers some commands itself. A reply finds its handler by
 * method and then its form by guid, so both must survive the round trip. The last tests call the
 * simulator directly and check the Android binding against a host that counts class look-ups.
 */
#include "framework/assets/bridge/native_manager.h"

#include "framework/assets/bridge/native_impl_android.h"
#include "framework/assets/bridge/native_impl_editor.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/device/device.h"
#include "platform/reflect/registration.h"
#include "platform/scene/message.h"
#include "platform/scene/scene_object.h"
#include "tests/framework/assets/lua/lua_fixture.h"
#include "tests/framework/assets/process_folders.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using support::ErrorOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A host bridge that keeps what it is sent, so that a test answers in its own order.
struct RecordingHost final : INativeInterface {
    void CallMethod(Json form) override { forms.push_back(form); }
    void Log(std::string_view message, Ref<Object>, LogType) override { lines.emplace_back(message); }
    bool IsValidate() override { return valid; }
    Value InvokeMethod(Json) override { return {}; }
    // The value 2 sets the bit that wifi() reads and leaves clear the one that network() reads;
    // the network test relies on exactly this split.
    int32_t GetNetStatus() override { return 2; }

    bool valid = true;
    std::vector<Json> forms;
    std::vector<std::string> lines;
};

/// The scene's bridge component, as the client shell derives it.
struct SceneBridge final : NativeBridge_Dll {};

/// The bridge starts once per process and numbers its forms from one: each test runs in a process of its own.
class Bridge : public LuaHost {
protected:
    // The module guard is needed because the constructor runs again for each fixture object, while
    // a registered module belongs to the process and must not be created twice.
    Bridge() {
        LuaManager::Init();
        AddJson();
        if (!Module::Find("bridge_tests")) {
            RegisterClass<SceneBridge, NativeBridge_Dll>(Module::Create("bridge_tests"), "bridge_tests.SceneBridge");
        }
    }

    // The factory has to be in place before Start, which takes its host from there. The lambda
    // shares ownership of the host with the caller, so the forms a test reads are the ones the
    // bridge delivered.
    std::shared_ptr<RecordingHost> InstallHost() {
        auto host = std::make_shared<RecordingHost>();
        NativeFactory::customeFactory() = [host] { return std::static_pointer_cast<INativeInterface>(host); };
        NativeManager::Start();
        return host;
    }

    /// Runs script code in the host's state.
    template <class T = void>
    static T Run(std::string_view chunk) {
        // The leading equals sign makes Lua use the chunk name as it stands in error messages.
        return LuaManager::luaState()->Run<T>(chunk, "=test");
    }

    // Steps the platform first and the coroutines second in every round, so a coroutine sees the
    // time of the frame just run. Simulated time moves by count times seconds: Frames(4, 0.4)
    // covers 1.6 seconds.
    static void Frames(int count, double seconds) {
        for (int frame = 0; frame < count; ++frame) {
            support::RunFrames(1, seconds);
            CoroutineTask::Update();
        }
    }
};

// uniqueId holds the id the next form will get. Before a host is installed, ping takes 1 and
// reboot takes 2, while alert and toast are skipped without using a number; once the host is there
// they are sent and take 3 and 4.
TEST_F(Bridge, FormsTakeIdsFromOneAndOnlyCommandsThatAreSentUseThem) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        const support::LogCapture log;
        Run("host.keln.NativeManager.Send({ method = 'ping' })");
        EXPECT_EQ(NativeManager::uniqueId(), 2);
        NativeManager::Alert("không");
        NativeManager::Toast("không");
        EXPECT_EQ(NativeManager::uniqueId(), 2);
        NativeManager::Reboot();
        EXPECT_EQ(NativeManager::uniqueId(), 3);

        const auto host = InstallHost();
        NativeManager::Alert("xin chào");
        NativeManager::Toast("chào");
        ASSERT_EQ(host->forms.size(), 2u);
        EXPECT_EQ(host->forms[0].ToString(), R"({"method":"alert","title":"Alert","content":"xin chào","guid":3})");
        EXPECT_EQ(host->forms[1].ToString(), R"({"method":"toast","content":"chào","guid":4})");
        GlobalLogger::Release();
        // Exactly two messages are expected, for ping and reboot. The skipped alert and toast
        // leave no trace, and neither do the two forms that went to the recording host.
        EXPECT_THAT(log.messages(LogType::Log),
                    ElementsAre(HasSubstr("native method call:\r\n{\n"), HasSubstr("\"method\": \"reboot\"")));
    });
}

TEST_F(Bridge, RepliesOutOfOrderReachTheRightLuaCallbacks) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        const auto host = InstallHost();
        Run(R"(
            heard = {}
            local N = host.keln.NativeManager
            for i = 1, 3 do
                N.Send({ method = 'ask', n = i }, function(form, reply)
                    heard[#heard + 1] = form.n .. ':' .. reply.answer .. ':' .. reply.guid
                end)
            end
        )");
        ASSERT_EQ(host->forms.size(), 3u);
        // SendMessage finds its target by object name and method name, so the object must be
        // called NativeBridge and must exist before the first reply is sent.
        const auto bridge = SceneObject::Create("NativeBridge")->AddComponent<SceneBridge>();
        // Index 2 holds the third form, with n 3 and guid 3, so its reply comes first and yields
        // "3:a3:3". A dispatch that went by arrival order would pair it with the first callback
        // and give "1:a3:3".
        for (const int which : {2, 0, 1}) {
            // Answering a clone keeps the recorded form as it was sent, and carries over the guid
            // that leads the reply to its callback.
            Json reply = host->forms[which].Clone();
            reply.Set("answer", "a" + std::to_string(which + 1));
            ASSERT_TRUE(SendMessage("NativeBridge", "Call", reply.ToString()));
        }
        EXPECT_EQ(Run<std::string>("return table.concat(heard, ' ')"), "3:a3:3 1:a1:1 2:a2:2");
        // Each took its one reply and left.
        ASSERT_TRUE(SendMessage("NativeBridge", "Call", host->forms[0].ToString()));
        EXPECT_EQ(Run<int64_t>("return #heard"), 3);
        // Text that cannot be parsed raises an error out of Call, unlike a well-formed reply that
        // no form is waiting for, which is dropped silently.
        EXPECT_THROW(bridge->Call("{not json"), FormatError);
    });
}

TEST_F(Bridge, SingleReplyFormIsDoneAfterItsReplyAndASecondIsDropped) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // No frame is run here: the default bridge answers inside Send, so the form is done by the
        // time Send returns. The expected text joins the reply's code, "testCode_an" for the
        // account "an", with the form's guid 1.
        const std::shared_ptr<NativeForm_Lua> form = NativeManager::Send(
            Run<LuaTable>("return { method = 'requestLogin', account = 'an' }"),
            Run<LuaFunction>("return function(form, reply) codes = (codes or '') .. reply.code .. form.guid end"));
        EXPECT_TRUE(form->isDone);
        EXPECT_EQ(Run<std::string>("return codes"), "testCode_an1");
        // The form itself serves as a second reply, since it carries the right method and guid.
        // The callback must stay silent, or codes would change.
        NativeManager::OnReply(form->_form);
        EXPECT_EQ(Run<std::string>("return codes"), "testCode_an1");
    });
}

TEST_F(Bridge, MultiReplyFormHearsEveryPhaseUntilItIsDeleted) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // A multi of 0 is enough to make the form a multi-reply one. The variable form is a script
        // global on purpose, because a later chunk passes the same table to DeleteForm.
        Run(R"(
            phases = {}
            form = { method = 'multi_form', multi = 0 }
            host.keln.NativeManager.Send(form, function(f, reply) phases[#phases + 1] = reply.phase .. '/' .. reply.guid end)
        )");
        EXPECT_EQ(Run<std::string>("return table.concat(phases, ' ')"), "0/1");
        // Phase 0 came within Send. These 1.6 simulated seconds bring phase 1, and the next 2.4
        // bring phases 2 and 3, all under the same guid.
        Frames(4, 0.4);
        EXPECT_EQ(Run<std::string>("return table.concat(phases, ' ')"), "0/1 1/1");
        Frames(6, 0.4);
        EXPECT_EQ(Run<std::string>("return table.concat(phases, ' ')"), "0/1 1/1 2/1 3/1");
        // The handler is looked up by method and comes back as a general type; the cast gives
        // access to its map of open forms, keyed by guid.
        const auto forms = std::dynamic_pointer_cast<NativeHandler_FormResponse>(NativeManager::handler("multi_form"));
        ASSERT_TRUE(forms);
        ASSERT_TRUE(forms->_formMap.contains(1));
        // Replies do not finish a multi-reply form. It stays in the map until DeleteForm takes it
        // out.
        EXPECT_FALSE(forms->_formMap.at(1)->isDone);
        Run("host.keln.NativeManager.DeleteForm(form)");
        EXPECT_THAT(forms->_formMap, IsEmpty());
    });
}

TEST_F(Bridge, CallbacksMayDeleteFormsAndClearHandlersMidDispatch) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        const auto host = InstallHost();
        // Both callbacks change the handler tables while a reply is being delivered to them, so
        // dispatch must not rely on an entry still existing after its callback returns.
        Run(R"(
            local N = host.keln.NativeManager
            first = { method = 'ask', multi = true }
            N.Send(first, function(form) N.DeleteForm(form); calls = (calls or 0) + 1 end)
            N.Send({ method = 'ask' }, function() N.ClearHandler(); calls = calls + 10 end)
        )");
        // The first reply adds 1 and deletes the form, the repeat finds nothing, and the third
        // adds 10 and clears the handlers, which gives 11. A repeat that was heard would give 12.
        NativeManager::OnReply(host->forms[0]);
        NativeManager::OnReply(host->forms[0]);
        NativeManager::OnReply(host->forms[1]);
        EXPECT_EQ(Run<int64_t>("return calls"), 11);
        EXPECT_FALSE(NativeManager::handler("ask"));
    });
}

TEST_F(Bridge, TheFirstHandlerOfACommandStaysAndRepliesWithoutAnIdAreDropped) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        InstallHost();
        Run(R"(
            local N = host.keln.NativeManager
            N.AddHandler('pushed', function(reply) got = reply:ToString() end)
            N.AddHandler('pushed', function(reply) got = 'second' end)
            N.Send({ method = 'ask' }, function() asked = true end)
        )");
        NativeManager::OnReply(Json::Object({{"method", "pushed"}, {"text", "tin mới"}}));
        NativeManager::OnReply(Json::Object({{"method", "ask"}}));
        // Guid 1 belongs to the waiting ask form, yet this reply must not reach it, since the
        // method is matched before the id.
        NativeManager::OnReply(Json::Object({{"method", "nobody"}, {"guid", 1}}));
        EXPECT_EQ(Run<std::string>("return got"), R"({"method":"pushed","text":"tin mới"})");
        // The script never set asked, and nil reads as false.
        EXPECT_FALSE(Run<bool>("return asked"));

        // A reply-expecting form of a method that has a delegate goes to the delegate.
        Run("host.keln.NativeManager.Send({ method = 'pushed', text = 'form' }, function() asked = true end)");
        NativeManager::OnReply(Json::Object({{"method", "pushed"}, {"text", "reply"}, {"guid", 2}}));
        EXPECT_THAT(Run<std::string>("return got"), HasSubstr("reply"));
        EXPECT_FALSE(Run<bool>("return asked"));
    });
}

TEST_F(Bridge, ClosingTheNetworkHidesItsBitsButNotTheStatus) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        EXPECT_EQ(NativeManager::GetNetStatus(), 3);
        InstallHost();
        EXPECT_EQ(NativeManager::GetNetStatus(), 2);
        EXPECT_FALSE(NativeManager::network());
        EXPECT_TRUE(NativeManager::wifi());
        // Closing is a switch inside NativeManager: it masks what wifi() reports, while
        // GetNetStatus keeps passing on the host's value of 2.
        NativeManager::CloseNetwork();
        EXPECT_FALSE(NativeManager::wifi());
        EXPECT_EQ(NativeManager::GetNetStatus(), 2);
        NativeManager::OpenNetwork();
        EXPECT_TRUE(NativeManager::wifi());
    });
}

TEST_F(Bridge, StartReplyFactsAndAppProperties) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        NativeManager::sdkInfo() =
            Json::Parse(R"({"brand":"alpha","mode":"debug","versionCode":35,"installDir":"/d/","downloadPolicy":1})");
        EXPECT_EQ(NativeManager::channel(), "alpha");
        EXPECT_EQ(NativeManager::buildType(), "debug");
        EXPECT_EQ(NativeManager::appVersion(), 35);
        EXPECT_EQ(NativeManager::appInstallDir(), "/d/");
        EXPECT_EQ(NativeManager::downLoadPolicy(), AppDownloadPolicy::Native);
        NativeManager::sdkInfo() = Json();
        EXPECT_EQ(NativeManager::appVersion(), 0);

        // This first call comes before the test supplies an AppCenter module and has to pass
        // without an error. The second comes when require can load one; since require caches the
        // table, the final check sees the same table the property was written to.
        NativeManager::SetAppProperty("server", Json::Parse(R"({"name":"S1"})"));
        Run("package.preload.AppCenter = function() return {} end");
        NativeManager::SetAppProperty("server", Json::Parse(R"({"name":"S1"})"));
        EXPECT_EQ(Run<std::string>("return require('AppCenter').server.name"), "S1");
    });
}

TEST_F(Bridge, TheSimulatorAnswersTheCommonCommands) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        std::vector<Json> replies;
        for (const char* method : {"requestStart", "requestLoginTypes", "recvLogout", "startLogin", "requestCharge"}) {
            NativeManager::AddHandler(method, [&](Json o) { replies.push_back(o); });
        }
        // The simulator is called directly and not through Send, so a form has a guid just where
        // the test gives one. Its replies still travel through NativeManager to the handlers added
        // above.
        NativeImpl_Editor simulator;
        // This has to run before debugConfigHttp is set. The later count of one reply also shows
        // that the failed call sent none.
        EXPECT_EQ(ErrorOf([&] {
                      simulator.CallMethod(Json::Object({{"method", "requestStart"}}));
                  }),
                  "debugConfigHttp is None, Please assign it in GameStart");
        NativeManager::debugConfigHttp() = "http://127.0.0.1:1/config";
        simulator.CallMethod(Json::Object({{"method", "requestStart"}, {"guid", 9}}));
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0]["configURL"].AsText(), "http://127.0.0.1:1/config");
        EXPECT_EQ(replies[0]["versionCode"].AsInt64(), 2147483647);
        EXPECT_EQ(replies[0]["guid"].AsInt32(), 9);
        EXPECT_EQ(replies[0]["runtime"].AsText(), "editor");
        EXPECT_EQ(replies[0]["installDir"].AsText(), PersistentFolder().path() + "/download/");

        // The one filtered name goes together with a neighbouring comma, whether it stands in the
        // middle, at the end or alone. Nothing else is tidied: ",A" keeps its leading comma. A
        // missing value stands for a form without the key, which is answered with an empty list.
        const std::pair<Json, const char*> types[] = {
            {"A,Weixin,B", "A,B"}, {"A,B,Weixin", "A,B"}, {Json(), ""}, {"Weixin", ""}, {",A", ",A"}};
        for (const auto& [given, answer] : types) {
            Json form = Json::Object({{"method", "requestLoginTypes"}});
            if (!given.isMissing()) form.Set("LoginTypes", given);
            simulator.CallMethod(form);
            EXPECT_EQ(replies.back()["LoginTypes"].AsText(), answer) << given.ToString();
        }

        replies.clear();
        // One logout gives two replies in a fixed order: the confirmation, which carries the
        // form's guid, then a new login prompt, which has none.
        simulator.CallMethod(Json::Object({{"method", "logout"}, {"guid", 5}}));
        ASSERT_EQ(replies.size(), 2u);
        EXPECT_EQ(replies[0].ToString(), R"({"method":"recvLogout","guid":5})");
        EXPECT_EQ(replies[1].ToString(), R"({"method":"startLogin"})");

        // InvokeMethod returns its answer directly as text instead of going through a handler.
        // Parsing and printing it again makes the comparison independent of spacing.
        EXPECT_EQ(Json::Parse(simulator.InvokeMethod(Json::Object({{"method", "getBuildConfig"}})).ifString()->c_str())
                      .ToString(),
                  R"({"versionCode":2147483647,"versionName":"1.0.35","buildType":"debug","channel":"alpha"})");
        EXPECT_THROW(simulator.InvokeMethod(Json::Object({{"method", "other"}})), ArgumentError);
    });
}

}  // namespace
}  // namespace keln

namespace keln {
namespace {

/// An application without a bridge class, that counts the look-ups.
struct CountingAndroid final : AndroidHost {
    // The name is recorded before it is compared, so look-ups that fail are counted too.
    void FindClass(std::string_view className) override {
        looked.emplace_back(className);
        if (className != present) throw AndroidError("java.lang.ClassNotFoundException: " + std::string(className));
    }
    AndroidValue CallStatic(std::string_view, std::string_view, std::span<const AndroidValue>) override {
        throw AndroidError("no calls");
    }
    int32_t versionCode() override { return 1; }
    bool AttachThread() override { return false; }
    void DetachThread() override {}

    std::string present;
    std::vector<std::string> looked;
};

/// The name is worked out once per process, so each test takes one package, in a process of its own.
TEST(AndroidBinding, BridgeClassFollowsThePackage) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        NativeManager::AndroidPackage() = "com.wexo.zu";
        EXPECT_EQ(NativeImpl_Android::bridgeName(), "com.wexo.zu.bridge.BridgeManager");
        // The first question has already fixed the name for the process, so a package set
        // afterwards changes nothing.
        NativeManager::AndroidPackage() = "other";
        EXPECT_EQ(NativeImpl_Android::bridgeName(), "com.wexo.zu.bridge.BridgeManager");
    });
}

TEST(AndroidBinding, APackageWithItsFinalDotGetsNoSecond) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // A separator is added unless the package already ends in one, so this gives the same
        // class as the package without the dot.
        NativeManager::AndroidPackage() = "com.wexo.zu.";
        EXPECT_EQ(NativeImpl_Android::bridgeName(), "com.wexo.zu.bridge.BridgeManager");
    });
}

TEST(AndroidBinding, AnEmptyPackageGivesADotAndTheClass) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        NativeManager::AndroidPackage() = "";
        EXPECT_EQ(NativeImpl_Android::bridgeName(), ".bridge.BridgeManager");
    });
}

TEST(AndroidBinding, ValidityIsAskedOncePerObjectAndHostErrorsComeToNothing) {
    support::StartDrivenPlatform();
    const auto android = std::make_shared<CountingAndroid>();
    Android::SetHost(android);
    NativeManager::AndroidPackage() = "com.wexo.zu";
    NativeImpl_Android binding;
    // The negative answer is kept as well: two questions to one object cost a single look-up.
    EXPECT_FALSE(binding.IsValidate());
    EXPECT_FALSE(binding.IsValidate());
    EXPECT_EQ(android->looked.size(), 1u);
    android->present = "com.wexo.zu.bridge.BridgeManager";
    // A new object asks the host afresh, which brings the count to two; the answer is kept per
    // object and not for the process.
    EXPECT_TRUE(NativeImpl_Android().IsValidate());
    EXPECT_EQ(android->looked.size(), 2u);

    // This host throws on every static call, so the binding has to turn such errors into no
    // effect, a null value and a status of 0.
    EXPECT_NO_THROW(binding.CallMethod(Json::Object({{"method", "x"}})));
    EXPECT_TRUE(binding.InvokeMethod(Json::Object()).isNull());
    EXPECT_EQ(binding.GetNetStatus(), 0);
}

}  // namespace
}  // namespace keln
