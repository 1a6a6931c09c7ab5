#include "shell/register_types.h"

#include "framework/ui/register_types.h"
#include "platform/reflect/module.h"

namespace keln {

void RegisterShellTypes() {
    if (Module::Find("shell")) return;
    RegisterUiTypes();
    Module::Create("shell");
}

}  // namespace keln
