/*
 * Carries values between Lua's stack and `Value`. Simple values are converted by kind, a box gives
 * the value inside it, and tables and script functions are held through an `Anchor`. Lists go one
 * way only: a `Value::List` becomes a new table, but a table that is read stays an anchor until
 * something converts it to a type.
 */
#include "platform/script/binding/stack_values.h"

#include "platform/script/binding/anchor.h"
#include "platform/script/binding/host_calls.h"

namespace platform::lua {
namespace {

Value ReadFunction(lua_State* L, int index) {
    // A host function that comes back from a script is given as it was, not wrapped as a script's
    // function.
    if (const Value* host = HostFunctionAt(L, index)) return *host;
    return Value(Value::Function(ScriptFunction{std::make_shared<Anchor>(L, index)}));
}

void PushFunction(lua_State* L, const Value& function) {
    const auto* script = function.ifFunction()->functionAs<ScriptFunction>();
    // Only the state that an anchor belongs to can take it back; in any other state the function
    // goes in as a host function.
    if (script && script->anchor->BelongsTo(L)) return script->anchor->Push(L);
    PushHostFunction(L, function);
}

void PushList(lua_State* L, const Value::List& items) {
    // One slot for the table and one for the item. A nested list comes back here through
    // `PushValue` and reserves its own two.
    luaL_checkstack(L, 2, "lists nested too deeply");
    lua_createtable(L, static_cast<int>(items.size()), 0);
    lua_Integer place = 0;
    for (const Value& item : items) {
        PushValue(L, item);
        // Also pops the item, which leaves the table on top for the next. A null item still uses
        // up its place: 1, null, 3 fills keys 1 and 3.
        lua_rawseti(L, -2, ++place);
    }
}

void PushHostInstance(lua_State* L, const Value& value) {
    const Value::Instance& instance = *value.ifInstance();
    if (instance.type == &TypeOf<Type>()) return PushType(L, FromValue<Type>(value));
    // An adapter that was made of a script's table returns to Lua as that table, not as a box
    // around the adapter.
    if (const Value* table = AdapterCache::TableOf(instance)) return PushValue(L, *table);
    PushInstance(L, value);
}

}  // namespace

Value stack_detail::ReadOther(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return {};
        case LUA_TBOOLEAN:
            return lua_toboolean(L, index) != 0;
        case LUA_TNUMBER:
            // Only floats get this far from `ReadValue`, which takes integers itself.
            return lua_tonumber(L, index);
        case LUA_TSTRING:
            return TextAt(L, index);
        case LUA_TFUNCTION:
            return ReadFunction(L, index);
        default:
            if (const Box* box = BoxAt(L, index)) return box->value;
            return Value(std::make_shared<Anchor>(L, index));
    }
}

void stack_detail::PushOther(lua_State* L, const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Null:
            return lua_pushnil(L);
        case Value::Kind::Bool:
            return lua_pushboolean(L, *value.ifBool());
        case Value::Kind::Integer:
            return lua_pushinteger(L, *value.ifInteger());
        case Value::Kind::Float:
            return lua_pushnumber(L, *value.ifFloat());
        case Value::Kind::String:
            return PushText(L, *value.ifString());
        case Value::Kind::Object:
            return PushObject(L, *value.ifObject());
        case Value::Kind::Instance:
            return PushHostInstance(L, value);
        case Value::Kind::List:
            return PushList(L, *value.ifList());
        case Value::Kind::Function:
            return PushFunction(L, value);
        case Value::Kind::Script:
            return dynamic_cast<const Anchor&>(**value.ifScript()).Push(L);
    }
}

int PushValues(lua_State* L, std::span<const Value> values) {
    const int count = static_cast<int>(values.size());
    // `PushValue` needs a free slot for each value, so they are all reserved before the first
    // push.
    luaL_checkstack(L, count, "too many values");
    for (const Value& value : values) PushValue(L, value);
    return count;
}

}  // namespace platform::lua
