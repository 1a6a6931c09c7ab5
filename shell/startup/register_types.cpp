/*
 * Enters the start-up classes in a reflection module, giving for each the name it is looked up by,
 * its base and the members that can be reached by name. Components go through `RegisterClass`,
 * while `HotfixMeta`, a namespace of free functions without instances, goes through
 * `RegisterStatic`. The compiler checks the member pointers but not the strings beside them, so
 * renaming a C++ member leaves the registered name as it was.
 */
#include "shell/register_types.h"

#include "platform/reflect/registration.h"
#include "shell/startup/a_stepper.h"
#include "shell/startup/aot_using.h"
#include "shell/startup/game_starter.h"
#include "shell/startup/hotfix_meta.h"
#include "shell/startup/native_bridge.h"
#include "shell/startup/start_components.h"

namespace keln {

// The start-up module's classes keep the names "main.*" that scenes and game code know them by.
void RegisterShellStartTypes(Module& module) {
    using namespace shell;
    RegisterStatic(module, "main.HotfixMeta")
        .StaticProperty("metadatas",
                        [] {
                            // The span looks into a static array; the vector is a copy, so a
                            // caller that changes it leaves the registration order alone.
                            const auto names = HotfixMeta::metadatas();
                            return std::vector<std::string>(names.begin(), names.end());
                        })
        .StaticMethod("load_metadata", &HotfixMeta::load_metadata)
        .StaticMethod("GetMetaUploader", &HotfixMeta::GetMetaUploader);
    RegisterClass<AOTUsing, Behaviour>(module, "main.AOTUsing").StaticProperty("usingTypes", [] {
        std::vector<std::string> names;
        // By-name callers get the types' full names as text, not the `Type` pointers themselves.
        for (const Type* type : AOTUsing::usingTypes()) names.push_back(type->fullName());
        return names;
    });
    RegisterClass<GameStarter, Behaviour>(module, "main.GameStarter")
        .Field("args", &GameStarter::args)
        .Field("hotfixBar", &GameStarter::hotfixBar)
        .Field("hotfixPrefab", &GameStarter::hotfixPrefab)
        .Field("stepper", &GameStarter::stepper)
        .StaticMethod("reserve_map", &GameStarter::reserve_map);
    RegisterClass<AClicker, PClickable_Dll>(module, "main.AClicker");
    RegisterClass<AStepper, UiBehaviour>(module, "main.AStepper")
        .Field("text", &AStepper::text)
        .Field("clicker", &AStepper::clicker)
        .Method("Begin", &AStepper::Begin)
        .Method("Stop", &AStepper::Stop)
        .StaticMethod("on_click", &AStepper::on_click);
    // `Call` comes from the base, so only the host's own entry is named here.
    RegisterClass<NativeBridge, NativeBridge_Dll>(module, "main.NativeBridge")
        .Method("OnAndroidCall", &NativeBridge::OnAndroidCall);
    // The interface is listed beside the base class because the gate's text is also a string value
    // field.
    RegisterClass<AText, Text, IValueField<std::string>>(module, "main.AText");
    RegisterClass<DragSystem, DragSystem_Dll>(module, "main.DragSystem");
    RegisterClass<PreloadImage, PImage_Dll>(module, "main.PreloadImage");
    RegisterClass<LayerSetting, LayerSetting_Dll>(module, "main.LayerSetting");
    RegisterClass<PreloadUIPrefabRoot, UIPrefabRoot_Dll>(module, "main.PreloadUIPrefabRoot");
    RegisterClass<ExceptionHandler, ExceptionHandler_Dll>(module, "main.ExceptionHandler");
    RegisterClass<PreloadText, Text>(module, "main.PreloadText");
    RegisterClass<GameDataWatcher, Behaviour>(module, "main.GameDataWatcher");
}

}  // namespace keln
