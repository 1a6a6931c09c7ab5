#pragma once

#include <optional>

#include "platform/script/lua_table.h"

namespace platform {

namespace detail {

/// The result points at the interface.
using AdapterMaker = std::shared_ptr<void> (*)(LuaTable table);

void AddTableAdapter(const Type& interface, AdapterMaker make);
/// Null when there is none.
AdapterMaker FindTableAdapter(const Type& interface);

}  // namespace detail

/// Lets a script's table stand wherever an `Interface` is wanted. The layer that declares the interface writes the
/// adapter and names it in its register_types.cpp:
///
///     struct TableTicker : ITicker {
///         explicit TableTicker(LuaTable self) : table(std::move(self)) {}
///         void Tick(double now) override { table.CallMethod("Tick", now); }
///         LuaTable table;
///     };
///     RegisterTableAdapter<ITicker, TableTicker>();
///
/// A table has one adapter for as long as C++ holds a `shared_ptr` to it, so it can be found in a list again. Handed
/// back to the script, the adapter is the table.
template <class Interface, std::derived_from<Interface> Adapter>
void RegisterTableAdapter() {
    detail::AddTableAdapter(TypeOf<Interface>(), [](LuaTable table) -> std::shared_ptr<void> {
        return std::shared_ptr<Interface>(std::make_shared<Adapter>(std::move(table)));
    });
}

/// The script's table that an interface held by C++ stands for, when `value` is an adapter made as above; none for
/// anything else. The table is false once its state has closed.
std::optional<LuaTable> AdaptedTable(const Value& value);

}  // namespace platform
