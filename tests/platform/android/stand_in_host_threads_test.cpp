#include <gmock/gmock.h>

#include <thread>

#include "platform/android/stand_in_host.h"
#include "platform/device/device.h"
#include "platform/device/reachability.h"
#include "platform/json/json.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"
#include "tests/support/message_receiver.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"
#include "tests/support/zip_package.h"

namespace platform {
namespace {

using support::ErrorOf;
using support::MessageReceiver;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kBridge[] = "com.wexo.zu.bridge.BridgeManager";

class StandIn : public testing::Test {
protected:
    /// Runs `checks` in a launch whose package is the folder's game.apk, with the stand-in as its host.
    void InLaunch(const std::function<void()>& checks) {
        support::InOwnProcess(
            {folder.PathOf("game.apk!/assets"), folder.PathOf("game.apk"), folder.PathOf("data")}, [&] {
                // The version name comes from here but the version code from the settings below,
                // so the two can be checked apart.
                Device::SetApplication("com.wexo.zu", "2.5");
                // The host must be set before the checks run, since creating an AndroidClass
                // without one throws.
                Android::SetHost(std::make_shared<StandInHost>(
                    StandInHost::Settings{.versionCode = 25,
                                          .configUrl = "https://config.example/page",
                                          .console = [this](std::string_view line) { console.emplace_back(line); }}));
                checks();
            });
    }

    const support::TempFolder folder{support::TestProcess::packedFolder() + "/launch"};
    std::vector<std::string> console;
};

TEST(AndroidCalls, FailWithoutAHost) {
    EXPECT_EQ(ErrorOf([] { AndroidClass{kBridge}; }), "There is no Android host");
}

TEST_F(StandIn, HandsOutProtectedEntriesOnly) {
    // An entry counts as protected when it starts with these eight characters; the bytes after
    // them only have to come back unchanged.
    const std::string container = "ZURSC001" + std::string(68, '\xfe');
    folder.Write("game.apk", support::ZipPackage({{"assets/res/stored", container},
                                                  {"assets/deflated", container, support::kZipDeflated},
                                                  {"assets/plain", "an ordinary bundle"},
                                                  {"assets/short", "ZURSC00"},
                                                  {"outside", container}}));
    InLaunch([&] {
        const AndroidClass reader("com.wexo.zu.ResourceReader");
        for (const char* entry : {"res/stored", "deflated"}) {
            EXPECT_EQ(AsText(std::get<Bytes>(reader.Call("readProtectedAsset", {entry}))), container) << entry;
        }
        // None of these throws; each gives an empty value. "short" ends one character before the
        // full mark, and "outside" has the right content but lies outside the assets folder, which
        // ".." must not leave.
        for (const char* entry : {"plain", "short", "missing", "../outside", ""}) {
            EXPECT_EQ(reader.Call("readProtectedAsset", {entry}), AndroidValue()) << entry;
        }
    });
}

// Each call breaks one rule: a class name without its package, a method of another class, a
// missing argument, an argument of the wrong type, JSON that is not an object, and a method that
// engineInvoke does not know.
TEST_F(StandIn, RefusesWhatARealHostWould) {
    InLaunch([&] {
        const AndroidClass bridge(kBridge);
        EXPECT_THROW(AndroidClass(".bridge.BridgeManager"), AndroidError);
        EXPECT_THROW(bridge.Call("readProtectedAsset", {"a"}), AndroidError);
        EXPECT_THROW(bridge.Call("log", {"no level"}), AndroidError);
        EXPECT_THROW(bridge.Call("log", {"wrong type", true}), AndroidError);
        EXPECT_THROW(bridge.Call("engineCall", {"[1]"}), AndroidError);
        EXPECT_THROW(bridge.Call("engineInvoke", {R"({"method":"battery"})"}), AndroidError);
    });
}

TEST_F(StandIn, RepliesInTheNextFrameToTheConfiguredObject) {
    InLaunch([&] {
        const auto first = MessageReceiver::Named("NativeBridge");
        const auto second = MessageReceiver::Named("Starter");
        const support::LogCapture log;
        const AndroidClass bridge(kBridge);

        // The receiver is fixed when the call is made: this reply still goes to NativeBridge,
        // although Starter is configured before the frame runs.
        bridge.Call("engineCall", {R"({"method":"requestCharge","guid":1})"});
        bridge.Call("configure", {"Starter"});
        // The reply repeats the request's fields and adds the result, so the caller can match it
        // by guid.
        bridge.Call("dialog", {R"({"method":"dialog","guid":2,"title":"Thoát","content":"Chắc chưa?"})", true});
        bridge.Call("engineCall", {R"({"method":"toast","guid":3,"content":"Xin chào"})"});
        bridge.Call("log", {"low memory", 2});
        bridge.Call("engineCall", {R"({"method":"reboot"})"});
        EXPECT_THAT(first->texts, IsEmpty());

        support::RunFrames(1);
        // An unsupported command does not throw. It is answered with code -1 and an error, so that
        // the caller does not wait forever.
        EXPECT_THAT(first->texts, ElementsAre(R"({"method":"requestCharge","guid":1,"code":-1,"result":false,)"
                                              R"("error":"unsupported_platform_command"})"));
        // Only the dialog is answered here; the toast has a guid too but gets no reply.
        EXPECT_THAT(
            second->texts,
            ElementsAre(R"({"method":"dialog","guid":2,"title":"Thoát","content":"Chắc chưa?","result":true})"));
        // The level 2 passed to log shows up as the prefix "Warning".
        EXPECT_THAT(console, ElementsAre("Dialog: Thoát: Chắc chưa?", "Toast: Xin chào", "Warning: low memory"));
        EXPECT_THAT(log.lines(), IsEmpty());
        EXPECT_TRUE(Engine::quitRequested());
    });
}

TEST_F(StandIn, ReportsThePackageAndTheNetwork) {
    InLaunch([&] {
        const auto receiver = MessageReceiver::Named("NativeBridge");
        const AndroidClass bridge(kBridge);
        // The expected numbers are 0, 1 and 3, so a local network also sets the bit of carrier
        // data.
        for (const auto& [link, bits] :
             {std::pair(Reachability::None, 0), {Reachability::CarrierData, 1}, {Reachability::LocalNetwork, 3}}) {
            Device::setReachability(link);
            EXPECT_EQ(bridge.Call("netStatus"), AndroidValue(bits));
        }
        EXPECT_EQ(Android::host()->versionCode(), 25);
        // engineInvoke returns its answer directly as JSON text, so no frame has to run, unlike
        // for the engineCall below.
        const AndroidValue build = bridge.Call("engineInvoke", {R"({"method":"getBuildConfig"})"});
        EXPECT_EQ(Json::Parse(std::get<std::string>(build))["versionName"].AsText(), "2.5");

        bridge.Call("engineCall", {R"({"method":"requestStart","guid":7})"});
        support::RunFrames(1);
        const Json reply = Json::Parse(receiver->texts.at(0));
        EXPECT_EQ(reply["guid"].AsInt32(), 7);
        EXPECT_EQ(reply["versionCode"].AsInt32(), 25);
        EXPECT_EQ(reply["configURL"].AsText(), "https://config.example/page");
    });
}

TEST_F(StandIn, AWorkerMustAttachAndItsRepliesArriveOnTheMainThread) {
    InLaunch([&] {
        const auto receiver = MessageReceiver::Named("NativeBridge");
        const AndroidClass bridge(kBridge);
        EXPECT_FALSE(Android::host()->AttachThread());

        // Declared after the receiver and the bridge, so it is joined before they are destroyed.
        // Meanwhile the main thread has to keep running frames, because the replies arrive only
        // there.
        const std::jthread worker([&] {
            EXPECT_THROW(bridge.Call("netStatus"), AndroidError);
            EXPECT_TRUE(Android::host()->AttachThread());
            // A second attach returns false and changes nothing: the calls below still work, and
            // one detach is enough to end them.
            EXPECT_FALSE(Android::host()->AttachThread());
            for (int guid = 0; guid < 100; ++guid)
                bridge.Call("engineCall", {Json::Object({{"guid", guid}}).ToString()});
            Android::host()->DetachThread();
            EXPECT_THROW(bridge.Call("netStatus"), AndroidError);
        });
        while (receiver->texts.size() < 100) support::RunFrames(1, 0);
        // Replies must keep the order of the calls. The default of -1 matches no expected guid, so
        // a reply without one fails even at 0.
        for (int guid = 0; guid < 100; ++guid) EXPECT_EQ(Json::Parse(receiver->texts[guid])["guid"].AsInt32(-1), guid);
    });
}

}  // namespace
}  // namespace platform
