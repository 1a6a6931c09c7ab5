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

}  // namespace platform
