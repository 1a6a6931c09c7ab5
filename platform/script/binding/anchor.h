#pragma once

#include "platform/script/binding/interpreter.h"

namespace platform::lua {

/// Keeps a table, a function, a coroutine or a foreign userdata from the collector while C++ holds it. Shared; the last
/// owner may be on any thread.
class Anchor final : public ScriptValue, public std::enable_shared_from_this<Anchor> {
public:
    Anchor(lua_State* L, int index);
    ~Anchor() override { interpreter_->Release(slot_); }
    Anchor(const Anchor&) = delete;
    Anchor& operator=(const Anchor&) = delete;

    /// Null for a value of another kind.
    static std::shared_ptr<Anchor> Of(const Value& value);

    Interpreter& interpreter() const { return *interpreter_; }
    bool isTable() const { return luaType_ == LUA_TTABLE; }
    /// The same for all anchors of one value.
    const void* identity() const { return identity_; }

    bool BelongsTo(lua_State* L) const { return &Interpreter::Of(L) == interpreter_.get(); }
    /// Throws when `L` is of another state.
    void Push(lua_State* L) const;
    /// `Interpreter::Protect`, with the value at place 1.
    template <class Body>
    void Use(const Body& body) const {
        interpreter_->Protect([&](lua_State* L) {
            Push(L);
            body(L);
        });
    }

    std::string Describe() const override { return typeName_; }
    bool Equals(const ScriptValue& other) const override;
    Value ConvertTo(const Type& type) const override;

private:
    std::shared_ptr<Interpreter> interpreter_;
    int luaType_;
    const char* typeName_;
    const void* identity_;
    int slot_;
};

/// What a `Value::Function` holds when the function is a script's.
struct ScriptFunction {
    std::shared_ptr<const Anchor> anchor;

    /// Gives the first result; nothing, without calling, once the function's state has closed.
    Value operator()(std::span<const Value> arguments) const;
    bool operator==(const ScriptFunction& other) const { return anchor->Equals(*other.anchor); }
};

}  // namespace platform::lua
