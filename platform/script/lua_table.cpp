/*
 * Gives C++ access to a script's table through a shared anchor, and converts that handle to and
 * from `Value`. Reads and writes pass through `RequireAnchor`, which throws for a null handle, and
 * then work on the Lua stack inside the anchor's `Use`. Method lookup builds on the same read
 * path.
 */
#include "platform/script/lua_table.h"

#include <fmt/core.h>

#include "platform/core/error.h"
#include "platform/script/binding/anchor.h"
#include "platform/script/binding/stack_values.h"

namespace platform {

LuaTable LuaTable::From(const Value& value) {
    LuaTable table;
    // Any other value leaves the anchor unset, so the result is null rather than an error.
    if (auto anchor = lua::Anchor::Of(value); anchor && anchor->isTable()) table.anchor_ = std::move(anchor);
    return table;
}

LuaTable::operator bool() const { return anchor_ && anchor_->interpreter().isOpen(); }

bool LuaTable::operator==(const LuaTable& other) const { return ToValue(*this) == ToValue(other); }

std::shared_ptr<LuaState> LuaTable::state() const { return anchor_ ? anchor_->interpreter().state() : nullptr; }

Value LuaTable::GetValue(std::string_view key) const {
    Value value;
    RequireAnchor()->Use([&](lua_State* L) {
        // The callback starts with the table on top of the stack; the key above it puts the table
        // at -2.
        lua::PushText(L, key);
        lua_gettable(L, -2);
        value = lua::ReadValue(L, -1);
    });
    return value;
}

void LuaTable::SetValue(std::string_view key, const Value& value) const {
    RequireAnchor()->Use([&](lua_State* L) {
        lua::PushText(L, key);
        lua::PushValue(L, value);
        // Key and value now lie above the table, hence -3. The call pops both.
        lua_settable(L, -3);
    });
}

LuaFunction LuaTable::RequireFunction(std::string_view name) const {
    const Value function = GetValue(name);
    if (!function.ifFunction()) throw InvalidOperationError(fmt::format("The Lua table has no function {}", name));
    return LuaFunction::From(function);
}

std::shared_ptr<lua::Anchor> LuaTable::RequireAnchor() const {
    if (!anchor_) throw InvalidOperationError("The Lua table is null or has been released");
    return anchor_;
}

Value Conversion<LuaTable>::To(const LuaTable& table) { return Value(table.anchor_); }

LuaTable Conversion<LuaTable>::From(const Value& value) {
    if (Match(value) == Fit::None) detail::ThrowNotConvertible(value, TypeOf<LuaTable>());
    return LuaTable::From(value);
}

Fit Conversion<LuaTable>::Match(const Value& value) {
    const auto anchor = lua::Anchor::Of(value);
    // Null is accepted as a weaker match, so a null table survives a round trip, while a number
    // makes `From` throw.
    return anchor && anchor->isTable() ? Fit::Exact : value.isNull() ? Fit::Converted : Fit::None;
}

}  // namespace platform
