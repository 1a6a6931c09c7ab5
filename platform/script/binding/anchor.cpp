/*
 * Pins a Lua value in the registry and brings it back onto a stack by its slot. The registry is
 * common to all coroutines of a state, so `Push` tests for the state and not for the coroutine.
 * Conversions and calls of script functions from C++ both start from the pinned value.
 */
#include "platform/script/binding/anchor.h"

#include <fmt/core.h>

#include "platform/script/binding/stack_values.h"
#include "platform/script/binding/table_conversion.h"

namespace platform::lua {

Anchor::Anchor(lua_State* L, int index)
    : interpreter_(Interpreter::Of(L).shared_from_this()),
      luaType_(lua_type(L, index)),
      typeName_(lua_typename(L, luaType_)),
      identity_(lua_topointer(L, index)) {
    // `luaL_ref` pops what it stores, so it is given a copy and the caller's stack stays as it
    // was.
    lua_pushvalue(L, index);
    slot_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

std::shared_ptr<Anchor> Anchor::Of(const Value& value) {
    return value.ifScript() ? std::dynamic_pointer_cast<Anchor>(*value.ifScript()) : nullptr;
}

void Anchor::Push(lua_State* L) const {
    if (!BelongsTo(L)) {
        throw InvalidOperationError(fmt::format("The {} belongs to {}", typeName_,
                                                interpreter_->isOpen() ? "another Lua state" : "a closed Lua state"));
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot_);
}

bool Anchor::Equals(const ScriptValue& other) const {
    const auto* anchor = dynamic_cast<const Anchor*>(&other);
    // Two anchors of one table have different slots, so the address decides. It cannot be reused
    // while an anchor pins the value.
    return anchor && anchor->interpreter_ == interpreter_ && anchor->identity_ == identity_;
}

Value Anchor::ConvertTo(const Type& type) const {
    return ConvertTable(Value(std::const_pointer_cast<Anchor>(shared_from_this())), type);
}

Value ScriptFunction::operator()(std::span<const Value> arguments) const {
    // What C++ keeps of a script, a callback or a handler, is dropped quietly once its state has closed.
    if (!anchor->interpreter().isOpen()) return {};
    Value result;
    anchor->Use([&](lua_State* L) {
        lua_call(L, PushValues(L, arguments), 1);
        result = ReadValue(L, -1);
    });
    return result;
}

}  // namespace platform::lua
