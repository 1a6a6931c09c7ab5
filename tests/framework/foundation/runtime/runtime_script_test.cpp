#include <gmock/gmock.h>

#include "framework/foundation/register_types.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/system_time.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace keln {
namespace {

void RunChunk(LuaState& state, std::string_view chunk) {
    try {
        state.Run(chunk, "=test");
    } catch (const LuaError& error) {
        ADD_FAILURE() << error.what() << "\n" << error.traceback();
    }
}

TEST(RuntimeServices, ScriptsReachTheLoggerAndTheTime) {
    support::StartDrivenPlatform();
    RegisterFoundationTypes();
    const std::shared_ptr<LuaState> state = LuaState::Create();
    const support::LogCapture log;
    SystemTime::Update();

    RunChunk(*state, R"(
        local logger, time = host.keln.GlobalLogger, host.keln.SystemTime
        logger.Log(true, "from a script")
        logger.Warn("careful")
        logger.Release()
        assert(time.GetFrame() == 1 and time.GetTime() == 1700000000)
        time.SetServerTime(100.5, 0.25)
        assert(time.GetServerStamp() == 100500 and time.GetServerBias() == 0.25)
        assert(not time.applicationQuit)
        time.applicationQuit = true
        local heard
        logger.debugInfoCb = function(message) heard = message end
        logger.DebugInfo("now")
        assert(heard == "now")
    )");
    EXPECT_TRUE(SystemTime::applicationQuit());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].message, "from a script\r\n");
    EXPECT_EQ(log.lines()[1].message, "[GlobalLog]careful\r\n");
}

}  // namespace
}  // namespace keln
