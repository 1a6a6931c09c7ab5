#include "platform/script/binding/box.h"

#include <fmt/core.h>

#include "platform/script/binding/metatables.h"

namespace platform::lua {
namespace {

/// Their addresses are keys of Lua's registry. The first two name weak tables of boxes, by handle and by address.
char objectsKey;
char instancesKey;
char typesKey;

/// Enough for a cache, a metatable under construction, and a box.
constexpr int kWorkingSlots = 12;

void CreateCache(lua_State* L, const void* key, const char* weakness) {
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, weakness);
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

/// Replaces the metatable on top of the stack with a box that has it.
void MakeBox(lua_State* L, const Value& value) {
    new (lua_newuserdatauv(L, sizeof(Box), 0)) Box{.value = value, .lastName = {}};
    lua_insert(L, -2);
    lua_setmetatable(L, -2);
}

/// Pushes the cached box when `suits` accepts it; else a new one, whose metatable `pushMetatable` supplies.
template <class Suits, class PushMetatable>
void PushCached(lua_State* L, const void* cacheKey, lua_Integer key, const Value& value, Suits suits,
                PushMetatable pushMetatable) {
    luaL_checkstack(L, kWorkingSlots, nullptr);
    lua_rawgetp(L, LUA_REGISTRYINDEX, cacheKey);
    lua_rawgeti(L, -1, key);
    if (const Box* known = BoxAt(L, -1); !known || !suits(known->value)) {
        lua_pop(L, 1);
        pushMetatable();
        MakeBox(L, value);
        lua_pushvalue(L, -1);
        lua_rawseti(L, -3, key);
    }
    lua_remove(L, -2);
}

bool Always(const Value&) { return true; }

lua_Integer KeyOf(Ref<Object> object) { return static_cast<lua_Integer>(object.hash()); }
lua_Integer KeyOf(const void* address) { return reinterpret_cast<intptr_t>(address); }

bool IsOwned(const Value::Instance& instance) { return instance.pointer.use_count() != 0; }

}  // namespace

void Box::ThrowDestroyed() const {
    throw MissingObjectError(fmt::format("The {} has been destroyed but is still in use", DestroyedName()));
}

void OpenBoxes(lua_State* L) {
    CreateCache(L, &objectsKey, "v");
    CreateCache(L, &instancesKey, "v");
    CreateCache(L, &typesKey, "");
}

void PushObject(lua_State* L, Ref<Object> object) {
    PushCached(L, &objectsKey, KeyOf(object), object, Always,
               [&] { PushInstanceMetatable(L, object ? Type::Of(*object) : TypeOf<Object>()); });
}

void PushInstance(lua_State* L, const Value& value) {
    const Value::Instance& instance = *value.ifInstance();
    luaL_checkstack(L, kWorkingSlots, nullptr);
    PushInstanceMetatable(L, *instance.type);
    if (ComparesByValue(L, -1)) return MakeBox(L, value);
    lua_pop(L, 1);

    // An address alone is not enough: a record shares it with its first member, and a borrowed one may be long gone.
    const auto isSame = [&](const Value& known) {
        return known == value && IsOwned(*known.ifInstance()) == IsOwned(instance);
    };
    PushCached(L, &instancesKey, KeyOf(instance.pointer.get()), value, isSame,
               [&] { PushInstanceMetatable(L, *instance.type); });
}

void PushType(lua_State* L, const Type& type) {
    PushCached(L, &typesKey, KeyOf(&type), ToValue(&type), Always, [&] { PushTypeMetatable(L, type); });
}

void PushPlainBox(lua_State* L, const Value& value) {
    luaL_checkstack(L, kWorkingSlots, nullptr);
    PushInstanceMetatable(L, TypeOf<Value>());
    MakeBox(L, value);
}

int EmptyBox(lua_State* L) {
    // Emptied and not destroyed, since another finalizer may still come across it.
    if (Box* box = BoxAt(L, 1)) *box = Box();
    return 0;
}

void RememberName(lua_State* L, Object& object) {
    if (!lua_checkstack(L, 2)) return;
    lua_rawgetp(L, LUA_REGISTRYINDEX, &objectsKey);
    lua_rawgeti(L, -1, KeyOf(Ref<Object>(&object)));
    Box* box = BoxAt(L, -1);
    lua_pop(L, 2);
    if (box)
        box->lastName = std::make_unique<std::string>(fmt::format("{} \"{}\"", Type::Of(object).name(), object.name()));
}

std::string WithDestroyedArgumentNamed(lua_State* L, const std::exception& exception) {
    const std::string_view message = exception.what();
    if (!dynamic_cast<const MissingObjectError*>(&exception) && !dynamic_cast<const ArgumentError*>(&exception))
        return std::string(message);
    for (int index = 1; index <= lua_gettop(L); ++index) {
        const Box* box = BoxAt(L, index);
        if (box && box->isDestroyed() && message.find(box->DestroyedName()) == std::string_view::npos)
            return fmt::format("{} (the {} has been destroyed)", message, box->DestroyedName());
    }
    return std::string(message);
}

}  // namespace platform::lua
