#include "framework/foundation/register_types.h"

#include "platform/reflect/module.h"
#include "platform/register_types.h"

namespace keln {

void RegisterFoundationTypes() {
    if (Module::Find("foundation")) return;
    platform::RegisterTypes();
    Module& module = Module::Create("foundation");
    RegisterSerializeTypes(module);
    RegisterContainerTypes(module);
    RegisterServiceTypes(module);
    RegisterGeometryTypes(module);
    RegisterBindingTypes(module);
    RegisterResourceTypes(module);
}

}  // namespace keln
