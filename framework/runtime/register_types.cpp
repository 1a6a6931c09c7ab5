#include "framework/runtime/register_types.h"

#include "framework/foundation/register_types.h"
#include "platform/reflect/module.h"

namespace keln {

void RegisterRuntimeTypes() {
    if (Module::Find("runtime")) return;
    RegisterFoundationTypes();
    Module& module = Module::Create("runtime");
    RegisterTickerTypes(module);
    RegisterTaskTypes(module);
    RegisterNetTypes(module);
    RegisterTweenTypes(module);
}

}  // namespace keln
