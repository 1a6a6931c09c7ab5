#pragma once

/// How a box answers to `.`, `=` and the operators. Members are looked up in the registry on first use, then kept.

#include "platform/script/binding/interpreter.h"

namespace platform::lua {

/// For the instances of a type. Made once in each state.
void PushInstanceMetatable(lua_State* L, const Type& type);
/// True when that metatable's type has `Equals`.
bool ComparesByValue(lua_State* L, int index);

/// For the type itself: its static members, constants, nested types and constructors.
void PushTypeMetatable(lua_State* L, const Type& type);

}  // namespace platform::lua
