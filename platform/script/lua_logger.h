#pragma once

#include <memory>
#include <string_view>

namespace platform {

/// Where the output of every Lua state goes. Main thread only.
class ILuaLogger {
public:
    virtual ~ILuaLogger() = default;

    /// From `print`.
    virtual void Log(std::string_view text) = 0;
    /// From `warn`.
    virtual void LogWarning(std::string_view text) = 0;
    /// An error in a finalizer, which has no caller to reach.
    virtual void LogError(std::string_view text) = 0;

    /// Null at first; the output goes to the platform log then.
    static std::shared_ptr<ILuaLogger>& installed();
};

}  // namespace platform
