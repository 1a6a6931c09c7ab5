#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/script/lua_chunk.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_table.h"

namespace platform {

class Module;
namespace lua {
class Interpreter;
}

/// One Lua interpreter, with the standard libraries and every registered type as `host.<full name>`.
///
/// It closes with its last `shared_ptr`, or earlier by `Close`; tables and functions do not keep it open. Using it
/// afterwards throws `InvalidOperationError`, and an error in a script throws `LuaError`. Main thread only.
class LuaState {
public:
    /// Answers how many values it has pushed, the module's chunk first (see lua_chunk.h), or -1 to let the other
    /// loaders try. The module's name is also at place 1 of the stack. An exception fails the `require`.
    using ModuleLoader = Delegate<int(lua_State* lua, std::string_view name)>;

    static std::shared_ptr<LuaState> Create();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    /// May be called from inside a script, which then still runs to its end.
    void Close();
    bool isOpen() const;

    /// A text or binary chunk as a function. A name that begins with "@" reads as a file's in error messages.
    LuaFunction Load(std::string_view chunk, const std::string& chunkName);
    /// Loads and calls it, and gives its first result.
    template <class Result = void>
    Result Run(std::string_view chunk, const std::string& chunkName = "chunk") {
        return Load(chunk, chunkName).Call<Result>();
    }

    LuaTable globals();
    LuaTable NewTable();

    /// Lets go of the tables and functions that were dropped on other threads.
    void ReleaseDropped();
    /// That, and a full collection.
    void CollectGarbage();

    /// `require` asks it before any loader of the interpreter's own.
    void SetModuleLoader(ModuleLoader loader);
    /// `package.path` and `package.cpath`. Both are empty at first, whatever the environment says.
    void SetPackagePaths(std::string_view path, std::string_view cpath = {});

    /// The modules in which a type's name is looked up first: at the start, all that there are. Others follow in the
    /// order of their loading, so the list only decides between types of one name.
    std::span<const Module* const> searchedModules() const;
    /// Appends to it, unless the module is listed.
    void AddSearchedModule(const Module& module);

    /// For lua_chunk.h.
    lua_State* native() const;

private:
    LuaState() = default;

    std::shared_ptr<lua::Interpreter> interpreter_;
};

}  // namespace platform
