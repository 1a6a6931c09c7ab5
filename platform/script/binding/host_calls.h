#pragma once

/// The Lua functions through which scripts call registered methods, constructors and delegates.

#include "platform/script/binding/interpreter.h"

namespace platform::lua {

/// How the arguments of a call reach a method.
enum class CallStyle {
    Static,
    /// The first is the object.
    OnObject,
    /// The same, but `2 * v` is `v * 2`.
    Commutative,
    /// Lua passes the one operand twice.
    Unary,
    /// False when no overload suits the other operand.
    Comparison,
    /// A static operator of one operand, which Lua passes twice.
    StaticUnary,
};

/// `overloads` must not be empty.
void PushMethod(lua_State* L, std::span<const Method* const> overloads, CallStyle style);

/// The `__call` of a type.
int CallConstructor(lua_State* L);

void PushHostFunction(lua_State* L, const Value& function);
/// The reverse. Null for any other function.
const Value* HostFunctionAt(lua_State* L, int index);

}  // namespace platform::lua
