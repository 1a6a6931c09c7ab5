#include <gmock/gmock.h>

#include "framework/foundation/runtime/file_tools.h"
#include "framework/runtime/net/remote_asset_site.h"
#include "framework/runtime/register_types.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/device/device.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/framework/runtime/net/resource_site.h"
#include "tests/support/driven_frames.h"
#include "tests/support/loopback_server.h"
#include "tests/support/script_check.h"

namespace keln::net_test {
namespace {

using support::RunChunk;

TEST(NetScripts, AScriptQueuesARequestAndReadsTheSite) {
    support::StartDrivenPlatform();
    ThreadSystem::Setup();
    RegisterRuntimeTypes();
    support::LoopbackServer server;
    server.Serve("/hello", "hello from the site");
    const std::shared_ptr<LuaState> state = LuaState::Create();
    RunChunk(*state, fmt::format(R"(
        local K = host.keln
        queue = K.LoadQueue(2)
        request = K.Req_String()
        request.url = "{}"
        request.events:AddListener(function(done) heard = done.asset end)
        assert(queue:Load(request, true) == request)
        assert(queue.running == "runnig [1/2]")

        K.RemoteAssetSite.ParseConfigInfo(host.platform.Json.Parse('{{"RemoteURL": "https://res.example/", "HotAsset": "False"}}'))
        assert(K.RemoteAssetSite.ResourceRoot == "https://res.example/android/res")
        assert(K.RemoteAssetSite.UriToFileName("https://a/b/config.json?v=3") == "config.json")

        local bucket = K.Oss_Setting.TryParse(host.platform.Json.Parse(
            '{{"accessKeyId": "id", "accessKeySecret": "secret", "bucketName": "res", "endpoint": "https://oss.example"}}'))
        local service = bucket:GetService():SetName("android/res/version.ver")
        assert(service.endpoint == "https://oss.example" and service.bucketName == "res")
        assert(service:GetUniqueId() == "android/res/version.ver" and service.accessKeySecret == nil)
    )",
                                 server.UrlOf("/hello")));
    EXPECT_FALSE(AssetUtils::isHotloadSupported());
    ASSERT_TRUE(RunFramesUntil([&] { return state->Run<bool>("return queue:Empty()", "=poll"); }));
    RunChunk(*state, R"(assert(heard == "hello from the site", tostring(heard)))");
}

}  // namespace
}  // namespace keln::net_test
