#pragma once

#include <memory>

#include "framework/foundation/vocabulary.h"
#include "framework/runtime/ticker/ticker.h"
#include "platform/script/lua_state.h"

namespace keln {

/// Drives the script module "GameTicker" once per frame: hands it the frame time, takes back the server time it keeps,
/// and every 30 s of unscaled time lets go of the script references dropped on other threads. The Lua host creates,
/// starts and disposes it. Main thread only.
class LuaTicker final : public ITicker {
public:
    /// Binds to the host's current state: "GameTicker lost" without the module, "GameTicker.updateNow is not
    /// function" without its function.
    void Start();
    void Pause() { _pause = true; }
    void Resume() { _pause = false; }
    bool paused() const { return _pause; }
    /// Reads the frame time from `SystemTime`, not from `now`. What "updateNow" raises reaches the caller.
    void Tick(double now) override;
    void Dispose();

    LuaFunction _updator;
    LuaTable _tb;
    std::weak_ptr<LuaState> _env;
    /// Unscaled engine time of the last release step.
    float _prev = 0;
    bool _pause = false;
};

/// Stops the script clock for the length of a scope. Guards do not nest: the first one disposed resumes the ticker.
class LuaTickerPause {
public:
    /// Logs an error and holds nothing when the host has no ticker.
    LuaTickerPause();
    ~LuaTickerPause() { Dispose(); }
    LuaTickerPause(const LuaTickerPause&) = delete;
    LuaTickerPause& operator=(const LuaTickerPause&) = delete;

    /// A second call does nothing.
    void Dispose();

    std::shared_ptr<LuaTicker> _ticker;
};

}  // namespace keln
