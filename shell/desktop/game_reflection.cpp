/*
 * Looks up types of the game's code modules by name and reads members or calls methods on them.
 * FindType supplies the type for static access, while instance access takes it from the value
 * itself. Both call functions go through Call, which picks the overloads that fit.
 */
#include "shell/desktop/game_reflection.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/modules/code_modules.h"
#include "platform/reflect/member.h"

namespace shell::GameReflection {
namespace {

using platform::Member;
using platform::Method;
using platform::Type;
using platform::Value;

// The transparent comparison lets a string_view be looked up without building a string first.
std::map<std::string, const Type*, std::less<>>& FoundTypes() {
    static std::map<std::string, const Type*, std::less<>> found;
    return found;
}

std::optional<Value> Call(const Type& type, std::string_view name, const Value& self, bool isStatic,
                          std::span<const Value> arguments) {
    std::vector<const Method*> methods = type.FindMethods(name);
    // Static and instance overloads share a name, so the ones of the wrong kind or argument count
    // go before Invoke chooses among the rest.
    std::erase_if(methods, [&](const Method* method) {
        return method->isStatic != isStatic || !method->TakesCount(arguments.size());
    });
    // An empty optional means that nothing was called; a method that ran and returned null gives a
    // Value instead.
    if (methods.empty()) return std::nullopt;
    return platform::Invoke(methods, self, arguments);
}

}  // namespace

const Type* FindType(std::string_view fullName) {
    auto& found = FoundTypes();
    if (const auto known = found.find(fullName); known != found.end()) return known->second;
    for (const platform::Module* module : platform::CodeModules::Loaded()) {
        if (const Type* type = module->FindType(fullName)) {
            found.emplace(std::string(fullName), type);
            return type;
        }
    }
    return nullptr;
}

Value ReadMember(const Value& instance, std::string_view name) {
    const Type* type = instance.type();
    if (!type || IsNone(instance)) return {};
    const Member* member = type->FindMember(name);
    if (!member || member->isStatic || !member->isPublic) return {};
    return member->Get(instance);
}

Value ReadStatic(const Type& type, std::string_view name) {
    const Member* member = type.FindMember(name);
    if (!member || !member->isStatic) return {};
    return member->Get();
}

std::optional<Value> CallStatic(const Type& type, std::string_view method, std::span<const Value> arguments) {
    return Call(type, method, {}, true, arguments);
}

std::optional<Value> CallMethod(const Value& instance, std::string_view method) {
    const Type* type = instance.type();
    if (!type || IsNone(instance)) return std::nullopt;
    return Call(*type, method, instance, false, {});
}

// A Value may hold a reference that is itself empty, which isNull does not report, so both are
// tested.
bool IsNone(const Value& value) {
    if (value.isNull()) return true;
    const platform::Ref<platform::Object>* object = value.ifObject();
    return object && !*object;
}

}  // namespace shell::GameReflection
