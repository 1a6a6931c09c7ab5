#include "framework/assets/register_types.h"

#include "framework/assets/bridge/native_impl_android.h"
#include "framework/assets/bridge/native_impl_editor.h"
#include "framework/assets/bridge/native_manager.h"
#include "platform/reflect/registration.h"

namespace keln {

void RegisterBridgeTypes(Module& module) {
    RegisterEnum<NativeFormType>(module, "keln.NativeFormType",
                                 {{"Call", NativeFormType::Call}, {"Get", NativeFormType::Get}});
    RegisterEnum<AppDownloadPolicy>(module, "keln.AppDownloadPolicy",
                                    {{"Engine", AppDownloadPolicy::Engine}, {"Native", AppDownloadPolicy::Native}});
    RegisterClass<NativeForm>(module, "keln.NativeForm")
        .Field("guid", &NativeForm::guid)
        .Field("isDone", &NativeForm::isDone)
        .Property("formType", &NativeForm::formType)
        .Property("method", &NativeForm::method)
        .Property("multi", &NativeForm::multi);
    RegisterClass<NativeForm_Lua, NativeForm>(module, "keln.NativeForm_Lua");
    RegisterClass<NativeBridge_Dll, Behaviour>(module, "keln.NativeBridge_Dll").Method("Call", &NativeBridge_Dll::Call);

    using namespace NativeManager;
    RegisterStatic(module, "keln.NativeManager")
        .StaticProperty(
            "AndroidPackage", [] { return AndroidPackage(); }, [](std::string v) { AndroidPackage() = v; })
        .StaticProperty(
            "debugConfigHttp", [] { return debugConfigHttp(); }, [](std::string v) { debugConfigHttp() = v; })
        .StaticProperty(
            "sdkInfo", [] { return sdkInfo(); }, [](Json v) { sdkInfo() = v; })
        .StaticProperty(
            "configInfo", [] { return configInfo(); }, [](Json v) { configInfo() = v; })
        .StaticProperty("uniqueId", &uniqueId)
        .StaticProperty("network", &network)
        .StaticProperty("wifi", &wifi)
        .StaticProperty("channel", &channel)
        .StaticProperty("buildType", &buildType)
        .StaticProperty("appVersion", &appVersion)
        .StaticProperty("appInstallDir", &appInstallDir)
        .StaticProperty("downLoadPolicy", &downLoadPolicy)
        .StaticMethod("Start", &Start)
        .StaticMethod("Send", [](const LuaTable& tb) { return Send(tb); })
        .StaticMethod("Send", [](const LuaTable& tb, const LuaFunction& call) { return Send(tb, call); })
        .StaticMethod("DeleteForm", &DeleteForm)
        .StaticMethod("OnReply", &OnReply)
        .StaticMethod("AddHandler", [](std::string command, const LuaFunction& func) { AddHandler(command, func); })
        .StaticMethod("ClearHandler", &ClearHandler)
        .StaticMethod("CallOrSimulate", &CallOrSimulate)
        .StaticMethod("Call", &NativeManager::Call)
        .StaticMethod("Reboot", &Reboot)
        .StaticMethod("Alert", [](std::string_view content) { Alert(content); })
        .StaticMethod("Alert", [](std::string_view title, std::string_view content) { Alert(title, content); })
        .StaticMethod("Toast", &Toast)
        .StaticMethod("Log", &NativeManager::Log)
        .StaticMethod("GetNetStatus", &GetNetStatus)
        .StaticMethod("CloseNetwork", &CloseNetwork)
        .StaticMethod("OpenNetwork", &OpenNetwork)
        .StaticMethod("SetAppProperty", &SetAppProperty)
        .StaticProperty("CALL_REBOOT", [] { return std::string(CALL_REBOOT); })
        .StaticProperty("CALL_ALERT", [] { return std::string(CALL_ALERT); })
        .StaticProperty("CALL_TOAST", [] { return std::string(CALL_TOAST); });

    RegisterStatic(module, "keln.NativeImpl_Android").StaticProperty("bridgeName", [] {
        return NativeImpl_Android::bridgeName();
    });
    RegisterStatic(module, "keln.NativeImpl_Editor").StaticMethod("InvokeMethod", [](Json arg) {
        return NativeImpl_Editor().InvokeMethod(arg);
    });
}

}  // namespace keln
