#include <gmock/gmock.h>

#include "framework/assets/bridge/native_impl_android.h"
#include "framework/assets/bridge/native_manager.h"
#include "framework/assets/diagnostics/exception_handler.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/core/thread.h"
#include "platform/reflect/registration.h"
#include "platform/scene/scene_object.h"
#include "tests/framework/assets/lua/lua_fixture.h"
#include "tests/support/java_machine.h"
#include "tests/support/test_process.h"

/// The virtual machine never frees its own state. References that we leak are caught by its small heap instead.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace keln {
namespace {

struct SceneBridge final : NativeBridge_Dll {};

/// The bridge starts once per process, on the scene's one bridge object: each test runs in a process of its own.
class JavaBridge : public LuaHost {
protected:
    /// The host, the bridge object and the bridge, as the client starts them.
    static void Start() {
        support::StartJavaHost(KELN_TEST_HOST_JAR);
        RegisterClass<SceneBridge, NativeBridge_Dll>(Module::Create("jni_bridge_tests"),
                                                     "jni_bridge_tests.SceneBridge");
        SceneObject::Create("NativeBridge")->AddComponent<SceneBridge>();
        NativeManager::AndroidPackage() = "com.wexo.zu";
        NativeManager::Start();
        LuaManager::Init();
        AddJson();
    }
};

TEST_F(JavaBridge, RepliesOutOfOrderReachTheRightLuaCallbacks) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        Start();
        ASSERT_TRUE(NativeManager::native()->IsValidate());
        LuaManager::luaState()->Run(R"(
            heard = {}
            for i = 1, 3 do
                host.keln.NativeManager.Send({ method = 'ask', n = i }, function(form, reply)
                    heard[#heard + 1] = form.n .. reply.by .. reply.guid
                end)
            end
        )");
        EXPECT_EQ(LuaManager::luaState()->Run<std::string>("return table.concat(heard, ' ')"), "");
        support::RunFrames(1);
        EXPECT_EQ(LuaManager::luaState()->Run<std::string>("return table.concat(heard, ' ')"), "3java3 2java2 1java1");
    });
}

TEST_F(JavaBridge, QueriesStatusAndLogsReachTheHostFromAnyThread) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        Start();
        EXPECT_EQ(NativeManager::GetNetStatus(), 1);
        EXPECT_EQ(NativeManager::native()->InvokeMethod(Json::Object({{"method", "q"}})).ifString() != nullptr, true);

        std::vector<std::string> captured;
        std::mutex guard;
        // Error capture's listeners hear what reaches the host's log alone.
        ExceptionHandler_Dll::logCallback().AddListener([&](std::string_view message, std::string_view, LogType type) {
            const std::lock_guard lock(guard);
            captured.push_back(std::string(message) + " " + std::to_string(static_cast<int>(type)));
        });
        const AndroidClass bridge(NativeImpl_Android::bridgeName());
        ThreadSystem::Setup();
        Thread("worker", [&](std::stop_token) { NativeManager::Log("lỗi", {}, LogType::Error); }).Join();
        EXPECT_EQ(bridge.Call("lastLog"), AndroidValue("lỗi 0 worker"));
        NativeManager::Log("chỉ ghi", {}, LogType::Warning);
        EXPECT_EQ(bridge.Call("lastLog"), AndroidValue("chỉ ghi 2 main"));
        EXPECT_THROW(NativeManager::Log("throw", {}, LogType::Assert), AndroidError);
        EXPECT_THAT(captured, testing::ElementsAre("lỗi 0", "throw 1"));
    });
}

}  // namespace
}  // namespace keln
