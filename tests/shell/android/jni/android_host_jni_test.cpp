/*
 * Runs AndroidPlayerNative against a real Java class in a virtual machine inside the test process.
 * JavaHost starts the machine from a jar; the bridge class there writes down the calls it gets,
 * and Calls reads them back as text. Commands from Java take the opposite way, through the
 * configured scene object to NativeManager's handlers in a later frame.
 */
#include <gmock/gmock.h>

#include "framework/assets/bridge/native_manager.h"
#include "platform/android/android.h"
#include "platform/device/device.h"
#include "platform/scene/scene_object.h"
#include "shell/android/android_player_native.h"
#include "shell/register_types.h"
#include "shell/startup/native_bridge.h"
#include "tests/support/driven_frames.h"
#include "tests/support/java_machine.h"

/// The virtual machine never frees its own state. References that we leak are caught by its small heap instead.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace keln {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// The shell inside a Java host application whose bridge class records what it is asked.
class JavaHost : public testing::Test {
protected:
    JavaHost() {
        support::StartDrivenPlatform();
        RegisterShellTypes();
        Device::SetApplication("com.wexo.zu", "1.0.35");
        support::StartJavaHost(KELN_TEST_HOST_JAR);
        NativeManager::AddHandler("requestStart",
                                  Delegate<void(Json)>([this](Json reply) { replies.push_back(reply); }));
        NativeManager::AddHandler("requestPermission",
                                  Delegate<void(Json)>([this](Json reply) { replies.push_back(reply); }));
    }

    /// The bridge class, the handlers and the scene are the process's: the next test meets none of this one's.
    ~JavaHost() override {
        // Reading the record also empties it, which is why the returned text is not needed here.
        Calls();
        NativeManager::ClearHandler();
        NativeManager::debugConfigHttp() = debugConfigHttp_;
        if (const Ref<SceneObject> boot = SceneObject::Find("Boot")) DestroyImmediate(boot);
    }

    static std::string Calls() {
        const AndroidValue calls = bridge().Call("calls");
        return std::get<std::string>(calls);
    }
    static const AndroidClass& bridge() {
        // Made at the first use, when the constructor has already started the machine, and kept
        // for the tests that follow in the process.
        static const AndroidClass s_bridge(std::string(AndroidPlayerNative::kBridgeClass));
        return s_bridge;
    }

    const std::string debugConfigHttp_ = NativeManager::debugConfigHttp();
    std::vector<Json> replies;
};

TEST_F(JavaHost, TheStartReplyReadsTheInstalledVersionFromThePackageManager) {
    NativeManager::debugConfigHttp() = "https://a/config.json|https://b/config.json";
    // No receiver is installed, so no page is asked: the last address is named within the call.
    AndroidPlayerNative().CallMethod(Json::Object({{"method", "requestStart"}, {"guid", 3}}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0]["versionCode"].AsInt32(), 1035);
    EXPECT_EQ(replies[0]["versionName"].AsText(), "1.0.35");
    EXPECT_EQ(replies[0]["configURL"].AsText(), "https://b/config.json");
}

TEST_F(JavaHost, BridgeCallsReachTheHostsClassWithTheirArguments) {
    AndroidPlayerNative native;
    native.CallMethod(Json::Object({{"method", "toast"}, {"content", "Đã lưu"}}));
    native.CallMethod(Json::Object({{"method", "alert"}, {"title", "Lỗi"}}));
    native.CallMethod(Json::Object({{"method", "dialog"}, {"title", "Hỏi"}}));
    native.CallMethod(Json::Object({{"method", "pay"}}));
    native.Log("dòng", {}, LogType::Assert);
    // Alert and dialog share one Java method and differ in its flag, false or true, with the whole
    // form following as JSON. The log lines carry numbers for the levels: 2 for the warning about
    // pay, 1 for Assert.
    EXPECT_EQ(Calls(),
              "toast Đã lưu\n"
              "dialog false {\"method\":\"alert\",\"title\":\"Lỗi\"}\n"
              "dialog true {\"method\":\"dialog\",\"title\":\"Hỏi\"}\n"
              "log 2 Platform command unavailable without publisher SDK: pay\n"
              "log 1 dòng");
}

TEST_F(JavaHost, TheHostsCommandsReachTheObjectThatInstallNamed) {
    const Ref<SceneObject> root = SceneObject::Create("Boot");
    root->AddComponent<shell::NativeBridge>();
    AndroidPlayerNative::Install(root);
    EXPECT_EQ(Calls(), "configure Boot");

    // The command arrives from Java but waits for the next frame. The second one is no JSON and is
    // dropped without a reply, so one entry is there after the frame.
    bridge().Call("command", {std::string(R"({"method":"requestPermission","guid":9})")});
    bridge().Call("command", {std::string("{not json")});
    EXPECT_TRUE(replies.empty());
    support::RunFrames(1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].ToString(), R"({"method":"requestPermission","guid":9,"result":true})");
}

}  // namespace
}  // namespace keln
