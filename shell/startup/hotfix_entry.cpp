#include "shell/startup/hotfix_entry.h"

#include <algorithm>

#include "framework/assets/startup/hotfix_dll.h"
#include "platform/reflect/conversion.h"
#include "platform/reflect/module.h"

namespace shell {
namespace HotfixEntry {

platform::Routine Launch(const std::string& activity, const platform::Value& args) {
    const platform::Module* game = keln::HotfixDll::TryGet(keln::HotfixDll::HOTFIX);
    if (!game) throw MissingModuleError("Assemly game is nil");
    // Only the module's own types: a type of that name in the client or in another module is not the entry.
    const platform::Type* type = game->FindType(activity);
    if (!type) throw MissingTypeError(activity + " is nil");
    std::vector<const platform::Method*> starts = type->FindMethods("Start");
    std::erase_if(starts, [](const platform::Method* method) { return !method->isStatic || !method->TakesCount(1); });
    if (starts.empty()) throw MissingStartError(activity + ".Start is nil");

    const platform::Value arguments[] = {args};
    const platform::Value result = platform::Invoke(starts, {}, arguments);
    if (result.type() != &platform::TypeOf<platform::Routine>()) {
        throw platform::InvalidOperationError(activity + ".Start gave no routine");
    }
    return platform::FromValue<platform::Routine>(result);
}

}  // namespace HotfixEntry
}  // namespace shell
