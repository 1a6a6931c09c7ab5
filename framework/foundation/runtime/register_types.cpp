#include "framework/foundation/register_types.h"

#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/simple_event.h"
#include "framework/foundation/runtime/system_time.h"
#include "platform/reflect/registration.h"

namespace keln {
namespace {

using Line = void (*)(std::string_view);
using LineAbout = void (*)(std::string_view, Ref<Object>);
using ScriptLine = void (*)(bool, std::string_view);

void RegisterLogger(Module& module) {
    using namespace GlobalLogger;
    RegisterStatic(module, "keln.GlobalLogger")
        .StaticField("HEAD", &HEAD)
        .StaticField("RETURN", &RETURN)
        .StaticProperty("debugInfoCb", &debugInfoCb, &setDebugInfoCb)
        .StaticMethod("Log", static_cast<Line>(&Log))
        .StaticMethod("Log", static_cast<LineAbout>(&Log))
        .StaticMethod("Log", static_cast<ScriptLine>(&Log))
        .StaticMethod("Warn", static_cast<Line>(&Warn))
        .StaticMethod("Warn", static_cast<LineAbout>(&Warn))
        .StaticMethod("Warn", static_cast<ScriptLine>(&Warn))
        .StaticMethod("Error", static_cast<Line>(&Error))
        .StaticMethod("Error", static_cast<LineAbout>(&Error))
        .StaticMethod("Error", static_cast<ScriptLine>(&Error))
        .StaticMethod("Release", &Release)
        .StaticMethod("DebugInfo", static_cast<Line>(&DebugInfo))
        .StaticMethod("DebugInfo", static_cast<LineAbout>(&DebugInfo));
}

void RegisterTime(Module& module) {
    using namespace SystemTime;
    RegisterStatic(module, "keln.SystemTime")
        .StaticProperty("engineTime", &engineTime)
        .StaticProperty("engineUnScaleTime", &engineUnScaleTime)
        .StaticProperty("engineDeltaTime", &engineDeltaTime)
        .StaticProperty("timeScale", &timeScale)
        .StaticProperty("applicationQuit", &applicationQuit, &setApplicationQuit)
        .StaticProperty("timeStamp", &timeStamp)
        .StaticMethod("GetTime", &GetTime)
        .StaticMethod("GetTimeStamp", &GetTimeStamp)
        .StaticMethod("GetDelta", &GetDelta)
        .StaticMethod("GetFrame", &GetFrame)
        .StaticMethod("GetServerTime", &GetServerTime)
        .StaticMethod("GetServerDelta", &GetServerDelta)
        .StaticMethod("GetServerStamp", &GetServerStamp)
        .StaticMethod("GetServerBias", &GetServerBias)
        .StaticMethod("SetServerTime", &SetServerTime);
}

void RegisterEvents(Module& module) {
    RegisterClass<IEventInvoker>(module, "keln.IEventInvoker")
        .Method("RemoveAllListeners", &IEventInvoker::RemoveAllListeners);
    RegisterClass<IEventDispatcher<>, IEventInvoker>(module, "keln.IEventDispatcher");
}

}  // namespace

void RegisterServiceTypes(Module& module) {
    RegisterLogger(module);
    RegisterTime(module);
    RegisterEvents(module);
}

}  // namespace keln
