/*
 * Resolves dotted names to registered types, or to tables that stand for a prefix. Reading
 * `host.ui.Button` misses `ui` and stores a table with the prefix `ui.`, then misses `Button`
 * there and stores the type `ui.Button`. Later reads find the stored entries and do not reach
 * `IndexNamespace`.
 */
#include "platform/script/binding/host_namespace.h"

#include <algorithm>

#include "platform/reflect/module.h"
#include "platform/script/binding/box.h"

namespace platform::lua {
namespace {

const Type* FindType(lua_State* L, std::string_view fullName) {
    // The state's own list goes first, in its order, so it decides between types of the same full
    // name.
    for (const Module* module : Interpreter::Of(L).searchedModules) {
        if (const Type* type = module->FindType(fullName)) return type;
    }
    return Type::Find(fullName);
}

bool AnyTypeBeginsWith(std::string_view prefix) {
    const auto begins = [&](const Type* type) { return type->fullName().starts_with(prefix); };
    return std::ranges::any_of(Module::All(),
                               [&](const Module* module) { return std::ranges::any_of(module->types(), begins); });
}

/// The upvalue is the namespace's name with its dot. A name that is not found is not kept: a later module may bring it.
int IndexNamespace(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    if (!TryPushHostName(L, std::string(TextAt(L, lua_upvalueindex(1))).append(TextAt(L, 2)))) return 0;
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -2);
    lua_rawset(L, 1);
    return 1;
}

void PushNamespace(lua_State* L, std::string_view prefix) {
    lua_newtable(L);
    lua_newtable(L);
    PushText(L, prefix);
    lua_pushcclosure(L, Guarded<IndexNamespace>, 1);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
}

}  // namespace

void OpenHost(lua_State* L) {
    OpenBoxes(L);
    PushNamespace(L, "");
    lua_setglobal(L, "host");
}

bool TryPushHostName(lua_State* L, const std::string& fullName) {
    // A type wins over a namespace of the same name.
    if (const Type* type = FindType(L, fullName)) {
        PushType(L, *type);
        return true;
    }
    // The dot keeps `ui.Butt` from passing as a namespace because of `ui.Button`.
    const std::string prefix = fullName + ".";
    if (!AnyTypeBeginsWith(prefix)) return false;
    PushNamespace(L, prefix);
    return true;
}

}  // namespace platform::lua
