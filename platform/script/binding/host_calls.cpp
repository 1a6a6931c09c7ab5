/*
 * Turns a call from Lua into a call of a registered method, constructor or delegate. The closure
 * of a method carries a block of overload pointers as its upvalue, that of a delegate a plain box.
 * The entry points for methods first bring the stack into shape, with or without an object at
 * place 1, and `WithArguments` then reads the rest into a span. The returned int tells Lua how
 * many values on top of the stack are results.
 */
#include "platform/script/binding/host_calls.h"

#include <algorithm>

#include "platform/script/binding/stack_values.h"

namespace platform::lua {
namespace {

using Overloads = std::span<const Method* const>;

/// Calls `use` with the stack's values from `first` on. Most calls have few, and allocate nothing.
template <class Use>
int WithArguments(lua_State* L, int first, const Use& use) {
    // With `first` 2 and four values on the stack this is 3. A method called with nothing at all
    // gives -1, hence the `<= 0` below.
    const int count = lua_gettop(L) - first + 1;
    const auto few = [&]<int... Index>(std::integer_sequence<int, Index...>) {
        const Value arguments[] = {ReadValue(L, first + Index)...};
        return use(arguments);
    };
    if (count <= 0) return use({});
    if (count == 1) return few(std::make_integer_sequence<int, 1>());
    if (count == 2) return few(std::make_integer_sequence<int, 2>());
    if (count == 3) return few(std::make_integer_sequence<int, 3>());
    if (count == 4) return few(std::make_integer_sequence<int, 4>());

    std::vector<Value> many;
    many.reserve(count);
    for (int index = 0; index < count; ++index) many.push_back(ReadValue(L, first + index));
    return use(many);
}

int PushResult(lua_State* L, const Type& type, const Value& result) {
    if (type.kind() == TypeKind::Void) return 0;
    // A tuple, also one inside an optional, becomes several Lua results. A list of another type
    // stays one value.
    if (result.ifList() && (type.kind() == TypeKind::Optional ? *type.element() : type).kind() == TypeKind::Tuple)
        return PushValues(L, *result.ifList());
    PushValue(L, result);
    return 1;
}

/// A method's one upvalue is a userdata: the number of overloads, then the pointers to them.
Overloads OwnOverloads(lua_State* L) {
    const auto* count = static_cast<const size_t*>(lua_touserdata(L, lua_upvalueindex(1)));
    return {reinterpret_cast<const Method* const*>(count + 1), *count};
}

int CallOverloads(lua_State* L, const Value& self, int firstArgument) {
    const Overloads overloads = OwnOverloads(L);
    return WithArguments(L, firstArgument, [&](std::span<const Value> arguments) {
        if (overloads.size() == 1) return PushResult(L, *overloads[0]->result, Invoke(overloads, self, arguments));
        // The result's type belongs to the chosen overload, so the choice is made here and not
        // left to `Invoke`.
        const Method& method = ChooseOverload(overloads, self, arguments);
        return PushResult(L, *method.result, method.invoker(self, arguments));
    });
}

int CallStatic(lua_State* L) { return CallOverloads(L, {}, 1); }

int CallOnObject(lua_State* L) {
    const Box* self = BoxAt(L, 1);
    if (!self) return CallOverloads(L, {}, 2);
    if (self->isDestroyed()) self->ThrowDestroyed();
    return CallOverloads(L, self->value, 2);
}

int CallCommutative(lua_State* L) {
    // For `2 * v` the stack holds 2, v; moving the top to place 1 makes it v, 2.
    if (lua_type(L, 1) == LUA_TNUMBER) lua_insert(L, 1);
    return CallOnObject(L);
}

int CallUnary(lua_State* L) {
    // Drops the repeated operand, so that `WithArguments` counts 1 - 2 + 1 = 0 arguments.
    lua_settop(L, 1);
    return CallOnObject(L);
}

int CallStaticUnary(lua_State* L) {
    lua_settop(L, 1);
    return CallStatic(L);
}

int CallComparison(lua_State* L) {
    const Box* left = BoxAt(L, 1);
    const Box* right = BoxAt(L, 2);
    // Reads `right` unchecked, so the condition below must test `right` before it uses this.
    const auto suits = [&](const Method* method) { return method->Score({&right->value, 1}) >= 0; };
    const Overloads overloads = OwnOverloads(L);
    // This may be the right operand's function, when the left has none.
    const Type* leftType = left ? left->value.type() : nullptr;
    if (leftType && right && leftType->Is(*overloads[0]->owner) && std::ranges::any_of(overloads, suits))
        return CallOnObject(L);
    lua_pushboolean(L, false);
    return 1;
}

lua_CFunction FunctionFor(CallStyle style) {
    switch (style) {
        case CallStyle::Static:
            return Guarded<CallStatic>;
        case CallStyle::Commutative:
            return Guarded<CallCommutative>;
        case CallStyle::Unary:
            return Guarded<CallUnary>;
        case CallStyle::Comparison:
            return Guarded<CallComparison>;
        case CallStyle::StaticUnary:
            return Guarded<CallStaticUnary>;
        case CallStyle::OnObject:
            break;
    }
    return Guarded<CallOnObject>;
}

int CallHostFunction(lua_State* L) {
    const Value::Function function = FromValue<Value::Function>(BoxAt(L, lua_upvalueindex(1))->value);
    return WithArguments(L, 1, [&](std::span<const Value> arguments) {
        PushValue(L, function(arguments));
        return 1;
    });
}

}  // namespace

void PushMethod(lua_State* L, Overloads overloads, CallStyle style) {
    // The pointers are copied in behind the count. The span may go once this returns, but the
    // methods must outlive the closure.
    auto* count = new (lua_newuserdatauv(L, sizeof(size_t) + overloads.size_bytes(), 0)) size_t(overloads.size());
    std::uninitialized_copy(overloads.begin(), overloads.end(), reinterpret_cast<const Method**>(count + 1));
    lua_pushcclosure(L, FunctionFor(style), 1);
}

int CallConstructor(lua_State* L) {
    // Lua passes the called type itself first, so the constructor's arguments start at 2.
    const Type& type = FromValue<Type>(ReadValue(L, 1));
    return WithArguments(L, 2, [&](std::span<const Value> arguments) {
        PushValue(L, type.Construct(arguments));
        return 1;
    });
}

void PushHostFunction(lua_State* L, const Value& function) {
    PushPlainBox(L, function);
    lua_pushcclosure(L, Guarded<CallHostFunction>, 1);
}

// The C function's address marks a host function, and only then is upvalue 1 known to be a box.
// The closure keeps that box alive after the pop, so the pointer is good only while the function
// itself is kept.
const Value* HostFunctionAt(lua_State* L, int index) {
    if (lua_tocfunction(L, index) != Guarded<CallHostFunction>) return nullptr;
    lua_getupvalue(L, index, 1);
    const Value* function = &BoxAt(L, -1)->value;
    lua_pop(L, 1);
    return function;
}

}  // namespace platform::lua
