/*
 * Creates the module "platform" and passes it to each folder's registration function in turn. The
 * module's existence is the one record of an earlier run, so a second call returns at the check.
 */
#include "platform/register_types.h"

#include "platform/reflect/module.h"

namespace platform {

void RegisterTypes() {
    if (Module::Find("platform")) return;
    Module& module = Module::Create("platform");
    RegisterCoreTypes(module);
    RegisterDeviceTypes(module);
    RegisterJsonTypes(module);
    RegisterMathTypes(module);
    RegisterSceneTypes(module);
    RegisterGraphicsTypes(module);
    RegisterInputTypes(module);
    RegisterCanvasTypes(module);
    RegisterTextTypes(module);
    RegisterControlsTypes(module);
    RegisterAnimationTypes(module);
    RegisterMediaTypes(module);
    RegisterContentTypes(module);
}

}  // namespace platform
