#include "framework/assets/register_types.h"

#include "framework/assets/diagnostics/exception_handler.h"
#include "platform/reflect/registration.h"

namespace keln {

void RegisterDiagnosticsTypes(Module& module) {
    RegisterEnum<ExceptionHandler_Dll::LogStorage>(
        module, "keln.ExceptionHandler_Dll.LogStorage",
        {{"File", ExceptionHandler_Dll::File}, {"Lua", ExceptionHandler_Dll::Lua}}, EnumStyle::Flags);
    RegisterClass<ExceptionHandler_Dll, Behaviour>(module, "keln.ExceptionHandler_Dll")
        .Field("logStorage", &ExceptionHandler_Dll::logStorage)
        .Field("maxSameCount", &ExceptionHandler_Dll::maxSameCount)
        .Field("ignores", &ExceptionHandler_Dll::ignores)
        .Method("Flush", &ExceptionHandler_Dll::Flush)
        .StaticProperty("sceneInfoRetriever", &ExceptionHandler_Dll::sceneInfoRetriever,
                        &ExceptionHandler_Dll::setSceneInfoRetriever)
        .StaticProperty("hotfixCallback", &ExceptionHandler_Dll::hotfixCallback,
                        &ExceptionHandler_Dll::setHotfixCallback)
        .StaticMethod("AddLogCallback", &ExceptionHandler_Dll::AddLogCallback)
        .StaticMethod("RemoveLogCallback", &ExceptionHandler_Dll::RemoveLogCallback)
        .StaticMethod("InvokeLog", [](std::string content, std::string stack, LogType type) {
            ExceptionHandler_Dll::InvokeLog(content, stack, type);
        });
}

}  // namespace keln
