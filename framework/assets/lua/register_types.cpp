#include "framework/assets/register_types.h"

#include "framework/assets/lua/json_lua.h"
#include "framework/assets/lua/lua_manager.h"
#include "framework/assets/lua/lua_ticker.h"
#include "platform/reflect/registration.h"

namespace keln {
namespace {

void RegisterHost(Module& module) {
    RegisterEnum<ServerMode>(module, "keln.ServerMode",
                             {{"Standalone", ServerMode::Standalone}, {"Server", ServerMode::Server}});
    using namespace LuaManager;
    RegisterStatic(module, "keln.LuaManager")
        .StaticProperty("serverMode", &serverMode, &setServerMode)
        .StaticProperty("luaState", &luaState)
        .StaticProperty("inited", &inited)
        .StaticProperty("levelLoaded", &levelLoaded)
        .StaticProperty("onApplicationQuit", &onApplicationQuit)
        .StaticProperty(
            "onLuaEvnCreate", [] { return onLuaEvnCreate(); }, [](Action a) { onLuaEvnCreate() = a; })
        .StaticProperty(
            "onPreReload", [] { return onPreReload(); }, [](Action a) { onPreReload() = a; })
        .StaticProperty(
            "onPostReload", [] { return onPostReload(); }, [](Action a) { onPostReload() = a; })
        .StaticProperty(
            "onRestart", [] { return onRestart(); }, [](Action a) { onRestart() = a; })
        .StaticProperty("ticker", &ticker, &setTicker)
        .StaticMethod("Init", &Init)
        .StaticMethod("LoadFile", &LoadFile)
        .StaticMethod("Start", &Start)
        .StaticMethod("Reload", &Reload)
        .StaticMethod("Tick", &Tick)
        .StaticMethod("GC", &GC)
        .StaticMethod("Dispose", &Dispose)
        .StaticMethod("NewTable", &NewTable)
        .StaticMethod("GetLuaKey", &GetLuaKey)
        .StaticMethod("Require", &RequireValue)
        .StaticMethod("GetFunction", &GetFunction)
        .StaticMethod("TryGet", [](std::string_view key) { return GetTable(key); })
        .StaticMethod("Call", [](std::string_view lua, std::string_view funcName) { Call(lua, funcName); })
        .StaticMethod("Call", [](std::string_view lua, std::string_view funcName,
                                 const Value& arg) { return Call(lua, funcName, arg); })
        .StaticMethod("TryCreateInstance",
                      [](std::string_view fileName, std::string_view createFunc) {
                          LuaTable instance;
                          const bool created = TryCreateInstance(fileName, instance, createFunc);
                          return std::tuple(created, instance);
                      })
        .StaticMethod("GetBridge", [](const LuaTable& tb, std::string_view name) {
            LuaFunction fun;
            GetBridge(tb, name, fun);
            return fun;
        });

    RegisterClass<LuaScript>(module, "keln.LuaScript")
        .Constructor<>()
        .Field("lua", &LuaScript::lua)
        .Field("funcName", &LuaScript::funcName)
        .Method("TryGet", [](LuaScript& self) {
            LuaTable tb;
            LuaFunction call;
            const bool found = self.TryGet(tb, call);
            return std::tuple(found, tb, call);
        });

    RegisterStatic(module, "keln.JsonLua")
        .StaticMethod("ToLua", [](const Json& o) { return JsonLua::ToLua(o); })
        .StaticMethod("ToJsonString", &JsonLua::ToJsonString)
        .StaticMethod("ToJson", &JsonLua::ToJson);
}

void RegisterTicker(Module& module) {
    RegisterClass<LuaTicker, ITicker>(module, "keln.LuaTicker")
        .Property("paused", &LuaTicker::paused)
        .Method("Pause", &LuaTicker::Pause)
        .Method("Resume", &LuaTicker::Resume)
        .Method("Dispose", &LuaTicker::Dispose);
    RegisterClass<LuaTickerPause>(module, "keln.LuaTickerPause")
        .Constructor([] { return std::make_shared<LuaTickerPause>(); })
        .Method("Dispose", &LuaTickerPause::Dispose);
}

}  // namespace

void RegisterLuaTypes(Module& module) {
    RegisterHost(module);
    RegisterTicker(module);
}

}  // namespace keln
