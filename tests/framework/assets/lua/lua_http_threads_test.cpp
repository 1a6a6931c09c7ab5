#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/lua/lua_http.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/device/device.h"
#include "tests/framework/assets/lua/lua_fixture.h"
#include "tests/framework/assets/process_folders.h"
#include "tests/framework/runtime/net/resource_site.h"
#include "tests/support/loopback_server.h"

namespace keln {
namespace {

using net_test::RunFramesUntil;
using testing::HasSubstr;

class Http : public LuaHost {
protected:
    Http() {
        FileTools::Start();
        ThreadSystem::Setup();
        LuaManager::Init();
        AddJson();
        Run("heard = {}; function note(ok, result) heard[#heard + 1] = { ok = ok, result = result } end");
    }

    static void Run(std::string_view chunk) { LuaManager::luaState()->Run(chunk, "=test"); }
    static int64_t HeardCount() { return LuaManager::luaState()->Run<int64_t>("return #heard"); }
    bool Wait(int64_t count) {
        return RunFramesUntil([&] { return HeardCount() >= count && queue->Empty(); });
    }

    /// The scripts' requests go through the catalogue's download queue.
    LoadQueue* const queue = &AssetDB::loader();
    support::LoopbackServer server;
};

TEST_F(Http, ScriptsGetAndPostJsonAndPostForms) {
    server.Serve("/hero", R"({"name":"Lan","level":3})");
    server.Serve("/echo", R"({"saved":true})");
    server.Serve("/form", "đã nhận");
    Run(fmt::format(R"(
        local H = host.keln.LuaHttp
        H.Send('{0}', note)
        H.Send('{1}', {{ name = 'Lan' }}, note)
        H.SendForm('{2}', {{ a = 'b c' }}, note)
        H.Send('{0}?again', nil)
    )",
                    server.UrlOf("/hero"), server.UrlOf("/echo"), server.UrlOf("/form")));
    ASSERT_TRUE(Wait(3));
    Run(R"(
        local byResult = {}
        for _, h in ipairs(heard) do
            assert(h.ok == 1)
            if type(h.result) == 'table' then byResult[h.result.name or tostring(h.result.saved)] = true
            else byResult[h.result] = true end
        end
        assert(byResult.Lan and byResult['true'] and byResult['đã nhận'])
    )");
    std::map<std::string, std::string> bodies;
    for (const support::ReceivedRequest& request : server.requests()) bodies[request.target] = request.body;
    EXPECT_EQ(bodies.at("/echo"), R"({"name":"Lan"})");
    // The whole joined text is escaped, "=" included.
    EXPECT_EQ(bodies.at("/form"), "a%3Db%20c");
    EXPECT_TRUE(bodies.contains("/hero?again"));
}

TEST_F(Http, AFailedRequestCallsBackWithNothingAndAMissingFormIsRefused) {
    server.On("/gone", {{.status = 404}});
    Run(fmt::format("host.keln.LuaHttp.Send('{0}', note)", server.UrlOf("/gone")));
    ASSERT_TRUE(Wait(1));
    Run("assert(heard[1].ok == 0 and heard[1].result == nil)");
    EXPECT_THAT(support::ErrorOf([&] { Run("host.keln.LuaHttp.Send('http://127.0.0.1:1/', nil, note)"); }),
                HasSubstr("needs a table"));
}

TEST_F(Http, AReplyAfterAReloadFindsItsCallbackGoneAndHarmsNothing) {
    server.On("/slow", {{.body = "{}", .fault = support::ScriptedReply::Fault::Stall, .faultAt = 0}});
    Run(fmt::format("host.keln.LuaHttp.Send('{0}', note)", server.UrlOf("/slow")));
    Serve({});
    RunToEnd(LuaManager::Reload());
    server.Resume();
    ASSERT_TRUE(RunFramesUntil([&] { return queue->Empty(); }));
}

}  // namespace
}  // namespace keln
