/*
 * Turns a script's table into a value of the type that C++ asks for. `Convert` passes a value that
 * already fits, and otherwise lets the type choose the form: list, function, the type's element,
 * adapter or record. `ToList` and `ToRecord` read all entries through `EntriesOf`, then call
 * `Convert` for what they hold, one level deeper. Whatever finds no form ends in a
 * `ConversionError` or in `ThrowNotConvertible`.
 */
#include "platform/script/binding/table_conversion.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/script/binding/anchor.h"
#include "platform/script/binding/stack_values.h"

namespace platform::lua {
namespace {

/// A table may contain itself.
constexpr int kMaxDepth = 32;

struct Entry {
    Value key;
    Value value;
};

std::vector<Entry> EntriesOf(const Anchor& table) {
    std::vector<Entry> entries;
    table.Use([&](lua_State* L) {
        // `lua_next` needs the previous key on top, so each pass pops the value alone. Copying the
        // entries first means that no conversion or setter runs during the traversal.
        for (lua_pushnil(L); lua_next(L, 1); lua_pop(L, 1)) entries.push_back({ReadValue(L, -2), ReadValue(L, -1)});
    });
    return entries;
}

bool IsCallable(const Anchor& table) {
    bool isCallable = false;
    table.Use([&](lua_State* L) { isCallable = luaL_getmetafield(L, 1, "__call") != LUA_TNIL; });
    return isCallable;
}

bool IsSettable(const Member* member) { return member && member->isPublic && member->canWrite() && !member->isStatic; }

bool IsRecord(const Type& type) {
    // A type with nothing to set is no record, so not even an empty table can become one.
    return type.canCreateDefault() && !type.isEngineObject() && std::ranges::any_of(type.Members(), &IsSettable);
}

Value Convert(const Value& value, const Type& type, int depth);

Value ToList(const Anchor& table, const Type& type, int depth) {
    const std::vector<Entry> entries = EntriesOf(table);
    Value::List items(entries.size());
    for (const auto& [key, value] : entries) {
        const int64_t place = key.ifInteger() ? *key.ifInteger() : 0;
        // Keys are distinct, so n keys that all lie within 1 to n fill every place once. `{10, 20,
        // nil, 40}` has three entries, and its key 4 is refused; a key that is no integer counts
        // as 0 and is refused too.
        if (place < 1 || place > std::ssize(items))
            throw ConversionError(fmt::format("Expected {}, got a table that is no sequence", type.name()));
        items[place - 1] = Convert(value, *type.element(), depth + 1);
    }
    return Value(std::move(items));
}

Value ToRecord(const Anchor& table, const Type& type, int depth) {
    std::map<const Member*, Value> given;
    for (const auto& [key, value] : EntriesOf(table)) {
        const std::string name = key.ifString() ? *key.ifString() : key.Describe();
        const Member* member = type.FindMember(name);
        if (!IsSettable(member)) throw ConversionError(fmt::format("{} has no member {} to set", type.name(), name));
        given[member] = member->type->NeedsConversion(value) ? Convert(value, *member->type, depth + 1) : value;
    }
    // A table's own order changes from run to run, and one setter may depend on another.
    Value record = type.CreateDefault();
    for (const Member* member : type.Members()) {
        if (given.contains(member)) member->Set(record, given[member]);
    }
    return record;
}

Value Convert(const Value& value, const Type& type, int depth) {
    if (!type.NeedsConversion(value)) {
        if (type.FitOf(value) == Fit::None) detail::ThrowNotConvertible(value, type);
        return value;
    }
    // The outermost table has depth 0, so 33 levels pass and a table below them throws. Without
    // this, a table that contains itself could recurse until the stack overflows.
    if (depth > kMaxDepth) throw ConversionError("The table is nested too deeply");
    const std::shared_ptr<Anchor> table = Anchor::Of(value);
    if (!table->isTable()) detail::ThrowNotConvertible(value, type);

    if (type.kind() == TypeKind::List) return ToList(*table, type, depth);
    // The function holds the table itself, so a call goes through its `__call`.
    if (type.kind() == TypeKind::Function && IsCallable(*table)) return Value(Value::Function(ScriptFunction{table}));
    // Depth stays the same, as this unwraps the type and enters no inner table. If the result does
    // not fit, the other forms are not tried.
    if (type.element()) {
        // What a table becomes is no engine object, so a `Ref` cannot take it.
        Value converted = Convert(value, *type.element(), depth);
        if (type.FitOf(converted) != Fit::None) return converted;
    } else if (const detail::AdapterMaker make = detail::FindTableAdapter(type)) {
        return table->interpreter().adapters.Get(value, type, make);
    } else if (IsRecord(type)) {
        return ToRecord(*table, type, depth);
    }
    detail::ThrowNotConvertible(value, type);
}

}  // namespace

Value ConvertTable(const Value& table, const Type& type) { return Convert(table, type, 0); }

}  // namespace platform::lua
