#pragma once

#include <array>

#include "platform/reflect/conversion.h"

namespace platform {

class LuaState;

/// Holds a script's function, whatever its signature. Like `LuaTable` in every other respect.
class LuaFunction {
public:
    LuaFunction() = default;
    /// Null when the value is no function.
    static LuaFunction From(const Value& value);

    /// False when it is null, has been released, or its state has closed.
    explicit operator bool() const;
    bool operator==(const LuaFunction&) const = default;
    /// Null when this is false, and for a host function that a script only passed on.
    std::shared_ptr<LuaState> state() const;
    void Release() { function_ = nullptr; }

    /// The first result, read by `FromResult`. A script's error is thrown as a `LuaError`.
    template <class Result = void, class... Arguments>
    Result Call(const Arguments&... arguments) const {
        return FromResult<Result>(Invoke(std::array<Value, sizeof...(Arguments)>{ToValue(arguments)...}));
    }
    Value Invoke(std::span<const Value> arguments) const;

    /// As a typed `Delegate`, equal to any other made of the same function. Empty when this is null.
    template <class Typed>
    Typed As() const {
        return FromValue<Typed>(Value(function_));
    }

private:
    friend struct Conversion<LuaFunction>;

    Value::Function function_;
};

template <>
struct Conversion<LuaFunction> : Conversion<Value::Function> {
    static Value To(const LuaFunction& function) { return Value(function.function_); }
    static LuaFunction From(const Value& value);
};

}  // namespace platform
