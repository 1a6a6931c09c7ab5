/*
 * Drives the download queue from Lua against a loopback HTTP server. Each test starts the driven
 * platform, sets up the threads and registers the runtime types before it makes a Lua state. A
 * first chunk queues the requests and keeps its results in Lua globals, C++ runs frames until the
 * queue is empty, and a last chunk in the same state asserts on what the listeners heard.
 */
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
    // The chunk goes through fmt::format, so a doubled brace is a literal one and the single pair
    // takes the address. Names without local, such as queue and request, are globals and outlive
    // the chunk, which the poll and the last check need; K does not.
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
    // The chunk passed HotAsset as the string "False", and the setting is held for the process, so
    // C++ reads here what the script parsed.
    EXPECT_FALSE(AssetUtils::isHotloadSupported());
    // Stops the test on a timeout, since heard is set by a listener and would still be nil.
    ASSERT_TRUE(RunFramesUntil([&] { return state->Run<bool>("return queue:Empty()", "=poll"); }));
    RunChunk(*state, R"(assert(heard == "hello from the site", tostring(heard)))");
}

TEST(NetScripts, AScriptsFunctionHearsTheCompletionOfEachMemoryRequest) {
    support::StartDrivenPlatform();
    ThreadSystem::Setup();
    RegisterRuntimeTypes();
    support::LoopbackServer server;
    server.Serve("/text", "plain text");
    server.Serve("/json", "{\"n\": 7}");
    server.Serve("/bytes", "raw");
    const std::shared_ptr<LuaState> state = LuaState::Create();
    // Three requests go to a queue of two. The numbered places take the addresses in order, and
    // the doubled braces leave an empty table for heard, which the three callbacks fill under
    // separate keys.
    RunChunk(*state, fmt::format(R"(
        local K = host.keln
        queue = K.LoadQueue(2)
        heard = {{}}
        local text, json, bytes = K.Req_String(), K.Req_Json(), K.Req_Bytes()
        text.url, json.url, bytes.url = "{0}", "{1}", "{2}"
        assert(queue:Load(text, function(done) heard.text = done.asset end, true) == text)
        assert(queue:Load(json, function(done) heard.json = done.asset end, true) == json)
        assert(queue:Load(bytes, function(done) heard.bytes = done.asset end, true) == bytes)
    )",
                                 server.UrlOf("/text"), server.UrlOf("/json"), server.UrlOf("/bytes")));
    ASSERT_TRUE(RunFramesUntil([&] { return state->Run<bool>("return queue:Empty()", "=poll"); }));
    // The JSON asset is not compared as a string like the other two; its text form has to contain
    // the 7 that was served.
    RunChunk(*state, R"(
        assert(heard.text == "plain text", tostring(heard.text))
        assert(heard.json ~= nil and tostring(heard.json):find("7"), tostring(heard.json))
        assert(heard.bytes == "raw", tostring(heard.bytes))
    )");
}

}  // namespace
}  // namespace keln::net_test
