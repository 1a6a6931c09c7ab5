#pragma once

namespace platform {

class Module;

/// Registers the module "platform". Call it at start, before any other layer's; further calls do nothing.
void RegisterTypes();

/// One for each folder, in its register_types.cpp.
void RegisterCoreTypes(Module& module);
void RegisterDeviceTypes(Module& module);
void RegisterJsonTypes(Module& module);
void RegisterMathTypes(Module& module);
void RegisterSceneTypes(Module& module);
void RegisterGraphicsTypes(Module& module);
void RegisterInputTypes(Module& module);
void RegisterCanvasTypes(Module& module);
/// The images and their companions in controls/. The canvas registers them, since the other controls build on them.
void RegisterImageTypes(Module& module);
void RegisterTextTypes(Module& module);
void RegisterControlsTypes(Module& module);
void RegisterAnimationTypes(Module& module);
void RegisterMediaTypes(Module& module);
void RegisterContentTypes(Module& module);

}  // namespace platform
