#include "framework/assets/diagnostics/exception_handler.h"
#include "platform/scene/scene_object.h"
#include "tests/framework/assets/lua/lua_fixture.h"

namespace keln {
namespace {

// Entries reach "error_center" of the real Lua host, and its function is looked up again after a reload.
TEST_F(LuaHost, CapturedErrorsReachTheHostsErrorCentre) {
    const std::string centre =
        "local m = { logs = {} } function m.push_log(list) for _, r in ipairs(list) do "
        "m.logs[#m.logs + 1] = r.message end end return m";
    Serve({{"error_center", centre}});
    StartHost();
    const Ref<SceneObject> object = SceneObject::Create("errors");
    object->SetActive(false);
    object->AddComponent<ExceptionHandler_Dll>()->logStorage = ExceptionHandler_Dll::Lua;
    object->SetActive(true);

    Log::Write(LogType::Error, "first", "");
    support::RunFrames(1);
    Check("assert(table.concat(require('error_center').logs, ',') == 'first')");

    RunToEnd(LuaManager::Reload());
    Log::Write(LogType::Error, "second", "");
    support::RunFrames(1);
    Check("assert(table.concat(require('error_center').logs, ',') == 'second')");
    // It would go on capturing for the tests after this one.
    DestroyImmediate(Ref<Object>(object));
}

}  // namespace
}  // namespace keln
