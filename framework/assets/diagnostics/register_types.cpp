/*
 * Makes the diagnostics available to scripts through the reflection module it is given: the
 * exception handler with its flags and listener list, and three static groups for memory text,
 * resource counts and asset snapshots. Thin lambdas adapt the functions that take string views or
 * have overloads. The quoted names are separate from the C++ ones, so renaming a member in C++
 * does not rename it for scripts.
 */
#include "framework/assets/register_types.h"

#include "framework/assets/diagnostics/exception_handler.h"
#include "framework/assets/diagnostics/mem_profile.h"
#include "framework/assets/diagnostics/memory_resource_print.h"
#include "framework/assets/diagnostics/report_asset.h"
#include "platform/reflect/registration.h"
#include "platform/script/lua_table.h"

namespace keln {

void RegisterDiagnosticsTypes(Module& module) {
    // Registered as flags because the values combine: File and Lua together are 3, and Flush tests
    // each bit by itself.
    RegisterEnum<ExceptionHandler_Dll::LogStorage>(
        module, "keln.ExceptionHandler_Dll.LogStorage",
        {{"File", ExceptionHandler_Dll::File}, {"Lua", ExceptionHandler_Dll::Lua}}, EnumStyle::Flags);
    RegisterClass<ExceptionHandler_Dll::LogCallbacks>(module, "keln.ExceptionHandler_Dll.LogCallbacks")
        .Method("AddListener", &ExceptionHandler_Dll::LogCallbacks::AddListener)
        .Method("RemoveListener", &ExceptionHandler_Dll::LogCallbacks::RemoveListener);
    RegisterClass<ExceptionHandler_Dll, Behaviour>(module, "keln.ExceptionHandler_Dll")
        .Field("logStorage", &ExceptionHandler_Dll::logStorage)
        .Field("maxSameCount", &ExceptionHandler_Dll::maxSameCount)
        .Field("ignores", &ExceptionHandler_Dll::ignores)
        .Method("Flush", &ExceptionHandler_Dll::Flush)
        .StaticProperty("sceneInfoRetriever", &ExceptionHandler_Dll::sceneInfoRetriever,
                        &ExceptionHandler_Dll::setSceneInfoRetriever)
        .StaticProperty("hotfixCallback", &ExceptionHandler_Dll::hotfixCallback,
                        &ExceptionHandler_Dll::setHotfixCallback)
        // The list lives as long as the process: the script's handle owns nothing.
        .StaticProperty("logCallback",
                        [] {
                            // The aliasing constructor pairs an empty owner with the address of
                            // the static list, so the pointer is not null, yet dropping the last
                            // copy deletes nothing.
                            return std::shared_ptr<ExceptionHandler_Dll::LogCallbacks>(
                                std::shared_ptr<void>(), &ExceptionHandler_Dll::logCallback());
                        })
        .StaticMethod("InvokeLog", [](std::string content, std::string stack, LogType type) {
            // The strings live until this call returns, which is enough for HandleLog: it runs
            // within the call and copies what it keeps.
            ExceptionHandler_Dll::InvokeLog(content, stack, type);
        });

    RegisterStatic(module, "keln.utils.memory.MemProfile")
        .StaticProperty("INDENT_WIDTH", [] { return MemProfile::INDENT_WIDTH; })
        .StaticProperty("KB", [] { return MemProfile::KB; })
        .StaticProperty("MB", [] { return MemProfile::MB; })
        .StaticMethod("Sample", &MemProfile::Sample);
    RegisterStatic(module, "keln.utils.memory.MemoryResourcePrint")
        .StaticMethod("Print", &MemoryResourcePrint::Print)
        .StaticMethod("PrintSceneObjectPoolUsage", &MemoryResourcePrint::PrintSceneObjectPoolUsage)
        .StaticMethod("PrintUnloadingElement", [](std::string message, Ref<Object> context) {
            MemoryResourcePrint::PrintUnloadingElement(message, context);
        });
    // The two SnapMemory overloads share one script name; each lambda picks its overload by its
    // parameters, which the bare function name could not do.
    RegisterStatic(module, "keln.utils.memory.ReportAsset")
        .StaticProperty("running", &ReportAsset::running)
        .StaticMethod("Stop", &ReportAsset::Stop)
        .StaticMethod("SnapMemory", [](LuaTable tb) { ReportAsset::SnapMemory(tb); })
        .StaticMethod("SnapMemory", [](ReportAsset::SnapUpdate onUpdate, ReportAsset::SnapComplete onComplete) {
            ReportAsset::SnapMemory(std::move(onUpdate), std::move(onComplete));
        });
}

}  // namespace keln
