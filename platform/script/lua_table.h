#pragma once

#include <string_view>

#include "platform/script/lua_function.h"

namespace platform {

namespace lua {
class Anchor;
}

/// Holds a script's table. A registered function may take one, keep it and hand it back.
///
/// Copies name the same table, which the script's collector leaves alone until the last is gone or released. Using one
/// that is false throws `InvalidOperationError`. It may be copied, tested and dropped on any thread; all else belongs
/// to the main thread.
class LuaTable {
public:
    LuaTable() = default;
    /// Null when the value is no table.
    static LuaTable From(const Value& value);

    /// False when it is null, has been released, or its state has closed.
    explicit operator bool() const;
    bool operator==(const LuaTable& other) const;
    /// Null when this is false.
    std::shared_ptr<LuaState> state() const;
    /// Makes this one null. Its copies stay as they are.
    void Release() { anchor_.reset(); }

    /// A field, read by `FromResult`: ask for a `std::optional` to tell nil from zero. Metatables take part.
    template <class T>
    T Get(std::string_view key) const {
        return FromResult<T>(GetValue(key));
    }
    /// These two give null for a field that holds anything else.
    LuaTable GetTable(std::string_view key) const { return From(GetValue(key)); }
    LuaFunction GetFunction(std::string_view key) const { return LuaFunction::From(GetValue(key)); }
    bool HasFunction(std::string_view key) const { return GetValue(key).ifFunction() != nullptr; }

    template <class T>
    void Set(std::string_view key, const T& value) const {
        SetValue(key, ToValue(value));
    }

    /// `table:name(arguments...)`.
    template <class Result = void, class... Arguments>
    Result CallMethod(std::string_view name, const Arguments&... arguments) const {
        return RequireFunction(name).Call<Result>(*this, arguments...);
    }

    /// As a list, a record, a `shared_ptr` to an interface (table_adapter.h) or, when the table can be called, a
    /// `Delegate`. Throws `ConversionError`.
    template <class T>
    T As() const {
        return FromResult<T>(ToValue(*this));
    }

private:
    friend struct Conversion<LuaTable>;

    Value GetValue(std::string_view key) const;
    void SetValue(std::string_view key, const Value& value) const;
    LuaFunction RequireFunction(std::string_view name) const;
    std::shared_ptr<lua::Anchor> RequireAnchor() const;

    std::shared_ptr<lua::Anchor> anchor_;
};

template <>
struct Conversion<LuaTable> {
    static constexpr TypeKind kKind = TypeKind::Script;
    static Value To(const LuaTable& table);
    static LuaTable From(const Value& value);
    static Fit Match(const Value& value);
};

}  // namespace platform
