#pragma once

#include "platform/script/binding/interpreter.h"

namespace platform::lua {

/// The userdata through which a script holds something of the host's. Lua owns it.
///
/// An engine object, a shared instance or a type has one box at a time, so it is equal to itself and serves as a key.
struct Box {
    static constexpr char kMark = 0;

    /// Tells ours from other userdata faster than a look at the metatable.
    const char* mark = &kMark;
    Value value;
    /// Of an engine object, once it has been destroyed: `SceneObject "door"`.
    std::unique_ptr<std::string> lastName;

    bool isDestroyed() const { return value.ifObject() && !*value.ifObject(); }
    std::string DestroyedName() const { return lastName ? *lastName : "object"; }
    [[noreturn]] void ThrowDestroyed() const;
};

/// Null for any other value.
inline Box* BoxAt(lua_State* L, int index) {
    // A light userdata has no length.
    auto* box = static_cast<Box*>(lua_touserdata(L, index));
    return box && lua_rawlen(L, index) == sizeof(Box) && box->mark == &Box::kMark ? box : nullptr;
}

void OpenBoxes(lua_State* L);

/// Each needs one free slot.
void PushObject(lua_State* L, Ref<Object> object);
void PushInstance(lua_State* L, const Value& instance);
void PushType(lua_State* L, const Type& type);
/// A box without members.
void PushPlainBox(lua_State* L, const Value& value);

/// The `__gc` of every box.
int EmptyBox(lua_State* L);

/// For an object that is about to be destroyed. Raises no Lua error.
void RememberName(lua_State* L, Object& object);
/// The exception's message and, when a destroyed object on the stack may be the reason, that object's name.
std::string WithDestroyedArgumentNamed(lua_State* L, const std::exception& exception);

}  // namespace platform::lua
