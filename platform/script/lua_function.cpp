/*
 * Wraps a function value that is either a script's or the host's. Only a script's holds a
 * `ScriptFunction`, whose anchor leads to the interpreter and so tells whether the state is open.
 */
#include "platform/script/lua_function.h"

#include "platform/core/error.h"
#include "platform/script/binding/anchor.h"

namespace platform {

LuaFunction LuaFunction::From(const Value& value) {
    // A table with `__call` is read as a script value, not as a function, so it gives null too.
    return value.ifFunction() ? FromValue<LuaFunction>(value) : LuaFunction();
}

LuaFunction::operator bool() const {
    const auto* script = function_.functionAs<lua::ScriptFunction>();
    return script ? script->anchor->interpreter().isOpen() : static_cast<bool>(function_);
}

std::shared_ptr<LuaState> LuaFunction::state() const {
    const auto* script = function_.functionAs<lua::ScriptFunction>();
    return script ? script->anchor->interpreter().state() : nullptr;
}

Value LuaFunction::Invoke(std::span<const Value> arguments) const {
    if (function_ == nullptr) throw InvalidOperationError("The Lua function is null or has been released");
    // Called as itself, unlike a callback made of it, it says that its state has gone.
    const auto* script = function_.functionAs<lua::ScriptFunction>();
    if (script && !script->anchor->interpreter().isOpen()) throw InvalidOperationError("The Lua state has been closed");
    return function_(arguments);
}

LuaFunction Conversion<LuaFunction>::From(const Value& value) {
    LuaFunction result;
    // The base is named in full because this `From` hides the inherited one, and a plain call
    // would recurse.
    result.function_ = Conversion<Value::Function>::From(value);
    return result;
}

}  // namespace platform
