#include "shell/register_types.h"

#include "framework/assets/lua/json_lua.h"
#include "platform/reflect/registration.h"
#include "shell/android/android_player_native.h"

namespace keln {

void RegisterShellAndroidTypes(Module& module) {
    RegisterClass<AndroidPlayerNative>(module, "keln.AndroidPlayerNative")
        .Constructor<>()
        .Method("CallMethod", &AndroidPlayerNative::CallMethod)
        .Method("CallMethod",
                [](AndroidPlayerNative& native, const LuaTable& form) { native.CallMethod(JsonLua::ToJson(form)); })
        .Method("Log", &AndroidPlayerNative::Log)
        .Method("IsValidate", &AndroidPlayerNative::IsValidate)
        .Method("InvokeMethod", &AndroidPlayerNative::InvokeMethod)
        .Method("InvokeMethod", [](AndroidPlayerNative& native,
                                   const LuaTable& form) { return native.InvokeMethod(JsonLua::ToJson(form)); })
        .Method("GetNetStatus", &AndroidPlayerNative::GetNetStatus)
        .StaticMethod("Install", &AndroidPlayerNative::Install)
        .StaticProperty(
            "host", [] { return AndroidPlayerNative::host(); },
            [](Ref<Behaviour> behaviour) { AndroidPlayerNative::host() = behaviour; });
}

}  // namespace keln
