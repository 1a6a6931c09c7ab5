#include "framework/assets/register_types.h"

#include "framework/assets/lua/data_manager.h"
#include "framework/assets/lua/json_lua.h"
#include "framework/assets/lua/local_data.h"
#include "framework/assets/lua/lua_http.h"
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
        .StaticMethod("TryGetValue",
                      [](std::string_view lua, std::string_view param) {
                          Value value;
                          const bool found = TryGetValue(lua, param, value);
                          return std::tuple(found, value);
                      })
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
    RegisterStatic(module, "keln.LuaHttp")
        .StaticMethod("Send", [](std::string url, const LuaFunction& call) { LuaHttp::Send(std::move(url), call); })
        .StaticMethod("Send", [](std::string url, const LuaTable& form,
                                 const LuaFunction& call) { LuaHttp::Send(std::move(url), form, call); })
        .StaticMethod("SendForm", [](std::string url, const LuaTable& form, const LuaFunction& call) {
            LuaHttp::SendForm(std::move(url), form, call);
        });
    RegisterClass<LuaTickerPause>(module, "keln.LuaTickerPause")
        .Constructor([] { return std::make_shared<LuaTickerPause>(); })
        .Method("Dispose", &LuaTickerPause::Dispose);
}

void RegisterStore(Module& module) {
    using namespace LocalData;
    RegisterClass<LocalDataSaver, Behaviour>(module, "keln.LocalDataSaver");
    RegisterStatic(module, "keln.LocalData")
        .StaticMethod("WriteString", &WriteString)
        .StaticMethod("WriteInt", &WriteInt)
        .StaticMethod("WriteLong", &WriteLong)
        .StaticMethod("WriteFloat", &WriteFloat)
        .StaticMethod("WriteDouble", &WriteDouble)
        .StaticMethod("WriteBool", &WriteBool)
        .StaticMethod("WriteLua", &WriteLua)
        .StaticMethod("WriteBuffer", [](std::string_view key, const Bytes& buf) { WriteBuffer(key, buf); })
        .StaticMethod("ReadString", [](std::string_view key) { return ReadString(key); })
        .StaticMethod("ReadString", [](std::string_view key, std::string_view d) { return ReadString(key, d); })
        .StaticMethod("ReadInt", [](std::string_view key) { return ReadInt(key); })
        .StaticMethod("ReadInt", [](std::string_view key, int32_t d) { return ReadInt(key, d); })
        .StaticMethod("ReadLong", [](std::string_view key) { return ReadLong(key); })
        .StaticMethod("ReadLong", [](std::string_view key, int64_t d) { return ReadLong(key, d); })
        .StaticMethod("ReadFloat", [](std::string_view key) { return ReadFloat(key); })
        .StaticMethod("ReadFloat", [](std::string_view key, float d) { return ReadFloat(key, d); })
        .StaticMethod("ReadDouble", [](std::string_view key) { return ReadDouble(key); })
        .StaticMethod("ReadDouble", [](std::string_view key, double d) { return ReadDouble(key, d); })
        .StaticMethod("ReadBool", [](std::string_view key) { return ReadBool(key); })
        .StaticMethod("ReadBool", [](std::string_view key, bool d) { return ReadBool(key, d); })
        .StaticMethod("ReadLua", &ReadLua)
        .StaticMethod("ReadBuffer", &ReadBuffer)
        .StaticMethod("DeleteKey", &DeleteKey)
        .StaticMethod("DeleteAll", &DeleteAll);

    RegisterStatic(module, "keln.DataManager")
        .StaticProperty(
            "dataReady", [] { return DataManager::dataReady(); }, [](bool v) { DataManager::dataReady() = v; })
        .StaticMethod("ReadTypeData",
                      [](std::string_view table, const Value& id, std::string_view param) {
                          return DataManager::ReadTypeData<Value>(table, id, param);
                      })
        .StaticMethod("SelectOne",
                      [](std::string_view table, const Value& id) { return DataManager::SelectOne<Value>(table, id); })
        .StaticMethod("ContainsByTypeId",
                      [](std::string_view table, const Value& id) { return DataManager::ContainsByTypeId(table, id); })
        .StaticMethod("ContainsSheet", &DataManager::ContainsSheet);

    RegisterClass<ProtoVerion_Dll::Proto>(module, "keln.ProtoVerion_Dll.Proto")
        .Constructor<>()
        .Field("store", &ProtoVerion_Dll::Proto::store)
        .Field("file", &ProtoVerion_Dll::Proto::file);
    RegisterClass<ProtoVerion_Dll::History>(module, "keln.ProtoVerion_Dll.History")
        .Constructor<>()
        .Field("sourceMD5", &ProtoVerion_Dll::History::sourceMD5)
        .Field("version", &ProtoVerion_Dll::History::version)
        .Field("size", &ProtoVerion_Dll::History::size);
    RegisterClass<ProtoVerion_Dll, DataObject>(module, "keln.ProtoVerion_Dll")
        .Field("version", &ProtoVerion_Dll::version)
        .Field("defaultVer", &ProtoVerion_Dll::defaultVer)
        .Field("lua", &ProtoVerion_Dll::lua)
        .Field("files", &ProtoVerion_Dll::files)
        .Field("history", &ProtoVerion_Dll::history)
        .Field("single", &ProtoVerion_Dll::single)
        .Method("ReadNoneVersionFile", &ProtoVerion_Dll::ReadNoneVersionFile)
        .Method("ReadVersionFile", &ProtoVerion_Dll::ReadVersionFile)
        .Method("Init", &ProtoVerion_Dll::Init)
        .Method("Clear", &ProtoVerion_Dll::Clear);
}

}  // namespace

void RegisterLuaTypes(Module& module) {
    RegisterHost(module);
    RegisterTicker(module);
    RegisterStore(module);
}

}  // namespace keln
