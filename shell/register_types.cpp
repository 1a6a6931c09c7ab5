#include "shell/register_types.h"

#include "framework/ui/register_types.h"
#include "platform/reflect/module.h"
#include "platform/reflect/registration.h"
#include "platform/scene/engine.h"
#include "shell/cache/bundle_integrity.h"

namespace keln {
namespace {

void RegisterCacheTypes(Module& module) {
    using namespace BundleIntegrity;
    RegisterStatic(module, "keln.BundleIntegrity")
        .StaticProperty("started", &started)
        .StaticMethod("Begin", &Begin)
        .StaticMethod("IsHex32", &IsHex32)
        .StaticMethod("Scan", &Scan);
}

}  // namespace

void RegisterShellTypes() {
    if (Module::Find("shell")) return;
    RegisterUiTypes();
    Module& module = Module::Create("shell");
    RegisterCacheTypes(module);
    RegisterShellAndroidTypes(module);
    RegisterShellStartTypes(module);
    // The services that need nothing from the game start before its first scene loads.
    Engine::Hook(Engine::StartHook::BeforeFirstScene).AddListener(&BundleIntegrity::Begin);
}

}  // namespace keln
