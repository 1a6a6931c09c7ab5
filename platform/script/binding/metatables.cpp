#include "platform/script/binding/metatables.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/script/binding/host_calls.h"
#include "platform/script/binding/host_namespace.h"
#include "platform/script/binding/stack_values.h"

namespace platform::lua {
namespace {

/// Whether a box holds an instance of the metatable's type, or that type itself.
enum class Side { Instance, Type };

/// The upvalues of `__index` and `__newindex`. The table maps a name to a `Member`, as a light userdata, or to what the
/// name always stands for: a method, a constant, a nested type.
constexpr int kKnownNames = lua_upvalueindex(1);
constexpr int kOwnType = lua_upvalueindex(2);

/// The places of their arguments.
constexpr int kSelf = 1;
constexpr int kKey = 2;
constexpr int kNewValue = 3;

struct Operator {
    const char* event;
    const char* method;
    CallStyle style;
};

constexpr Operator kOperators[] = {
    {"__add", "Add", CallStyle::OnObject},         {"__sub", "Subtract", CallStyle::OnObject},
    {"__mul", "Multiply", CallStyle::Commutative}, {"__div", "Divide", CallStyle::OnObject},
    {"__unm", "Negate", CallStyle::Unary},         {"__eq", "Equals", CallStyle::Comparison},
};

const Type& OwnType(lua_State* L) { return *static_cast<const Type*>(lua_touserdata(L, kOwnType)); }

const Box& LiveSelf(lua_State* L) {
    const Box* box = BoxAt(L, kSelf);
    if (!box) throw ArgumentError(fmt::format("Expected {}", OwnType(L).name()));
    if (box->isDestroyed()) box->ThrowDestroyed();
    return *box;
}

std::vector<const Method*> MethodsOf(const Type& type, std::string_view name, bool isStatic) {
    std::vector<const Method*> methods = type.FindMethods(name);
    std::erase_if(methods, [&](const Method* method) { return method->isStatic != isStatic; });
    return methods;
}

bool TryPushMethod(lua_State* L, const Type& type, std::string_view name, bool isStatic) {
    const std::vector<const Method*> overloads = MethodsOf(type, name, isStatic);
    if (!overloads.empty()) PushMethod(L, overloads, isStatic ? CallStyle::Static : CallStyle::OnObject);
    return !overloads.empty();
}

bool TryPushMember(lua_State* L, const Type& type, std::string_view name, Side side) {
    const Member* member = type.FindMember(name);
    if (!member || !member->isPublic || (side == Side::Type && !member->isStatic)) return false;
    lua_pushlightuserdata(L, const_cast<Member*>(member));
    return true;
}

bool TryPushConstant(lua_State* L, const Type& type, std::string_view name) {
    const auto constant = std::ranges::find(type.enumConstants(), name, &Type::EnumConstant::name);
    if (constant == type.enumConstants().end()) return false;
    lua_pushinteger(L, constant->value);
    return true;
}

bool TryPushMeaning(lua_State* L, const Type& type, std::string_view name, Side side) {
    // Either side reaches the other's methods too: `Vector3.Add(a, b)`, `object:Destroy()`.
    const bool isType = side == Side::Type;
    if (TryPushMember(L, type, name, side) || TryPushMethod(L, type, name, isType) ||
        TryPushMethod(L, type, name, !isType)) {
        return true;
    }
    return isType &&
           (TryPushConstant(L, type, name) || TryPushHostName(L, fmt::format("{}.{}", type.fullName(), name)) ||
            TryPushMember(L, TypeOf<Type>(), name, Side::Instance));
}

/// An engine object can change its class: a transform gives way to a rectangle transform.
const Type& PresentType(lua_State* L) {
    const Value& self = LiveSelf(L).value;
    return self.ifObject() ? *self.type() : OwnType(L);
}

void KeepTopUnderKey(lua_State* L, int table) {
    lua_pushvalue(L, kKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, table);
}

/// Pushes what the key means, as the table of known names has it, and answers its Lua type. Nil for a name that scripts
/// cannot reach.
int PushNewMeaning(lua_State* L, Side side) {
    const Type& own = OwnType(L);
    const std::string_view name = TextAt(L, kKey);
    if (TryPushMeaning(L, own, name, side)) {
        KeepTopUnderKey(L, kKnownNames);
    } else if (const Type& present = side == Side::Instance ? PresentType(L) : own;
               &present != &own && TryPushMeaning(L, present, name, side)) {
        PushInstanceMetatable(L, present);
        lua_setmetatable(L, kSelf);
    } else {
        lua_pushnil(L);
    }
    return lua_type(L, -1);
}

int PushMeaning(lua_State* L, Side side) {
    lua_pushvalue(L, kKey);
    const int known = lua_rawget(L, kKnownNames);
    return known != LUA_TNIL ? known : PushNewMeaning(L, side);
}

const Member& MemberOnTop(lua_State* L) { return *static_cast<const Member*>(lua_touserdata(L, -1)); }

int IndexInstance(lua_State* L) {
    if (PushMeaning(L, Side::Instance) == LUA_TLIGHTUSERDATA) PushValue(L, MemberOnTop(L).Get(LiveSelf(L).value));
    return 1;
}

/// Its first argument is the table of `PutTableBeforeIndex`.
int IndexType(lua_State* L) {
    const int meaning = PushMeaning(L, Side::Type);
    if (meaning == LUA_TLIGHTUSERDATA) {
        PushValue(L, MemberOnTop(L).Get(ToValue(&OwnType(L))));
    } else if (meaning != LUA_TNIL) {
        KeepTopUnderKey(L, kSelf);
    }
    return 1;
}

template <Side side>
int Assign(lua_State* L) {
    if (PushMeaning(L, side) != LUA_TLIGHTUSERDATA)
        throw ArgumentError(fmt::format("{} has no member {} to set", OwnType(L).name(), TextAt(L, kKey)));
    MemberOnTop(L).Set(LiveSelf(L).value, ReadValue(L, kNewValue));
    return 0;
}

int InstanceText(lua_State* L) {
    const Box* box = BoxAt(L, kSelf);
    if (box && box->isDestroyed()) {
        PushText(L, "destroyed " + box->DestroyedName());
        return 1;
    }
    const Type& type = PresentType(L);
    const std::vector<const Method*> overloads = MethodsOf(type, "ToString", false);
    const bool hasText = std::ranges::any_of(overloads, [](const Method* method) { return method->TakesCount(0); });
    PushValue(L, hasText ? Invoke(overloads, box->value, {}) : Value(type.fullName()));
    return 1;
}

int TypeText(lua_State* L) {
    PushText(L, OwnType(L).fullName());
    return 1;
}

template <Side side>
void PushNewMetatable(lua_State* L, const Type& type) {
    static constexpr luaL_Reg kFunctions[] = {
        {"__index", side == Side::Type ? Guarded<IndexType> : Guarded<IndexInstance>},
        {"__newindex", Guarded<Assign<side>>},
        {"__tostring", side == Side::Type ? Guarded<TypeText> : Guarded<InstanceText>},
        {"__gc", &EmptyBox},
        {nullptr, nullptr},
    };
    lua_newtable(L);
    lua_newtable(L);
    lua_pushlightuserdata(L, const_cast<Type*>(&type));
    luaL_setfuncs(L, kFunctions, 2);
    // The second keeps the metatable from scripts, which could otherwise empty a box that is in use.
    for (const char* field : {"__name", "__metatable"}) {
        PushText(L, type.fullName());
        lua_setfield(L, -2, field);
    }
}

/// Lets Lua find a type's methods and constants without calling us. Instances cannot have this: the function behind the
/// table is not told which box was asked.
void PutTableBeforeIndex(lua_State* L) {
    lua_newtable(L);
    lua_newtable(L);
    lua_getfield(L, -3, "__index");
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setfield(L, -2, "__index");
}

}  // namespace

void PushInstanceMetatable(lua_State* L, const Type& type) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &type) != LUA_TNIL) return;
    lua_pop(L, 1);
    PushNewMetatable<Side::Instance>(L, type);
    for (const auto& [event, method, style] : kOperators) {
        std::vector<const Method*> overloads = MethodsOf(type, method, false);
        CallStyle chosen = style;
        // A static operator takes both operands as its arguments, in Lua's order.
        if (overloads.empty() && style != CallStyle::Comparison) {
            overloads = MethodsOf(type, method, true);
            chosen = style == CallStyle::Unary ? CallStyle::StaticUnary : CallStyle::Static;
        }
        if (overloads.empty()) continue;
        PushMethod(L, overloads, chosen);
        lua_setfield(L, -2, event);
    }
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &type);
}

bool ComparesByValue(lua_State* L, int index) {
    const bool hasEquals = lua_getfield(L, index, "__eq") != LUA_TNIL;
    lua_pop(L, 1);
    return hasEquals;
}

void PushTypeMetatable(lua_State* L, const Type& type) {
    PushNewMetatable<Side::Type>(L, type);
    PutTableBeforeIndex(L);
    lua_pushcfunction(L, Guarded<CallConstructor>);
    lua_setfield(L, -2, "__call");
}

}  // namespace platform::lua
