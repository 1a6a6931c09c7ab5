/*
 * Sends what scripts print or warn, and whatever C++ passes to `WriteOutput`, to the installed
 * logger, or to the platform log when there is none.
 */
#include "platform/script/binding/output.h"

#include "platform/script/binding/interpreter.h"
#include "platform/script/lua_logger.h"

namespace platform::lua {
namespace {

std::string JoinArguments(lua_State* L, std::string_view separator) {
    std::string text;
    for (int index = 1; index <= lua_gettop(L); ++index) {
        if (index > 1) text += separator;
        // Numbers, nil and tables become strings first, through `__tostring` where there is one,
        // because `TextAt` is empty for anything but a string.
        luaL_tolstring(L, index, nullptr);
        text += TextAt(L, -1);
        // The loop reads `lua_gettop` on each pass, so a string left here would be joined as a
        // further argument.
        lua_pop(L, 1);
    }
    return text;
}

int Print(lua_State* L) {
    WriteOutput(LogType::Log, JoinArguments(L, "\t"));
    return 0;
}

int Warn(lua_State* L) {
    // "@on" and the like are meant for the interpreter. Warnings are always on here.
    const bool isControl = lua_gettop(L) == 1 && TextAt(L, 1).starts_with('@');
    // `warn("@on")` writes nothing, but `warn("@", "on")` has two arguments and is written as
    // "@on".
    if (!isControl) WriteOutput(LogType::Warning, JoinArguments(L, ""));
    return 0;
}

}  // namespace

void WriteOutput(LogType type, std::string_view text) {
    const std::shared_ptr<ILuaLogger> logger = ILuaLogger::installed();
    if (!logger) return Log::Write(type, text, {});
    if (type == LogType::Log) return logger->Log(text);
    if (type == LogType::Warning) return logger->LogWarning(text);
    logger->LogError(text);
}

void RedirectOutput(lua_State* L) {
    lua_register(L, "print", Guarded<Print>);
    lua_register(L, "warn", Guarded<Warn>);
}

}  // namespace platform::lua
