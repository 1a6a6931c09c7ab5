#include "framework/assets/lua/lua_ticker.h"

#include "framework/assets/lua/lua_manager.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/system_time.h"

namespace keln {
namespace {

/// Seconds of unscaled time between two release steps.
constexpr float kReleaseInterval = 30;

}  // namespace

void LuaTicker::Start() {
    _env = LuaManager::luaState();
    _tb = LuaManager::GetTable("GameTicker");
    if (!_tb) throw MissingObjectError("GameTicker lost");
    _updator = _tb.GetFunction("updateNow");
    if (!_updator) throw MissingObjectError("GameTicker.updateNow is not function");
}

void LuaTicker::Tick(double) {
    if (_pause || !_updator) return;
    _updator.Call(SystemTime::GetTime());
    SystemTime::SetServerTime(_tb.Get<double>("time"), _tb.Get<float>("bias"));
    const float unscaled = SystemTime::engineUnScaleTime();
    if (unscaled - _prev > kReleaseInterval) {
        if (const std::shared_ptr<LuaState> env = _env.lock(); env && env->isOpen()) env->ReleaseDropped();
        _prev = unscaled;
    }
}

void LuaTicker::Dispose() {
    _updator.Release();
    _updator = {};
    _tb = {};
}

LuaTickerPause::LuaTickerPause() : _ticker(LuaManager::ticker()) {
    if (!_ticker) {
        GlobalLogger::Error("LuaTickerPause: the Lua ticker is missing");
        return;
    }
    _ticker->Pause();
}

void LuaTickerPause::Dispose() {
    if (!_ticker) return;
    _ticker->Resume();
    _ticker = nullptr;
}

}  // namespace keln
