#pragma once

/// Between `Value` and Lua's stack. All of these may raise a Lua error.

#include "platform/script/binding/box.h"

namespace platform::lua {

namespace stack_detail {
Value ReadOther(lua_State* L, int index);
void PushOther(lua_State* L, const Value& value);
}  // namespace stack_detail

inline Value ReadValue(lua_State* L, int index) {
    return lua_isinteger(L, index) ? Value(lua_tointeger(L, index)) : stack_detail::ReadOther(L, index);
}

/// A list becomes a new table. Needs one free slot.
inline void PushValue(lua_State* L, const Value& value) {
    if (const int64_t* integer = value.ifInteger()) return lua_pushinteger(L, *integer);
    stack_detail::PushOther(L, value);
}

/// Answers their number.
int PushValues(lua_State* L, std::span<const Value> values);

}  // namespace platform::lua
