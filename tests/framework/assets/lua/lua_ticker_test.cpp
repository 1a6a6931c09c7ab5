#include "framework/assets/lua/lua_ticker.h"

#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/system_time.h"
#include "tests/framework/assets/lua/lua_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The tick centre keeps the server time and the last release step for the process: each test runs in a process of
/// its own.
class Ticker : public LuaHost {
protected:
    Ticker() {
        Serve({{"GameTicker", ProtectedPage(R"(
            local T = { time = 0, bias = 0 }
            function T.updateNow(now) T.time = now + 100; T.bias = 0.25; T.calls = (T.calls or 0) + 1 end
            return T)")}});
        StartHost();
        ticker = std::make_shared<LuaTicker>();
        LuaManager::setTicker(ticker);
    }

    /// A frame of `seconds`, and the time snapshot the tick centre takes first in it.
    static void Frame(double seconds) {
        support::RunFrames(1, seconds);
        SystemTime::Update();
    }
    int64_t calls() const { return ticker->_tb.Get<int64_t>("calls"); }

    std::shared_ptr<LuaTicker> ticker;
};

TEST_F(Ticker, EachTickHandsTheFrameTimeToTheScriptAndTakesItsServerTime) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        Frame(0.5);
        LuaManager::Tick(-1);
        EXPECT_EQ(calls(), 1);
        EXPECT_EQ(SystemTime::GetServerTime(), SystemTime::GetTime() + 100);
        EXPECT_EQ(SystemTime::GetServerBias(), 0.25f);
    });
}

TEST_F(Ticker, APausedTickerDoesNothing) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        Frame(0);
        Frame(31);
        ticker->Pause();
        LuaManager::Tick(0);
        EXPECT_EQ(calls(), 0);
        EXPECT_EQ(SystemTime::GetServerTime(), 0);
        EXPECT_EQ(ticker->_prev, 0);
        ticker->Resume();
        LuaManager::Tick(0);
        EXPECT_EQ(calls(), 1);
        EXPECT_GT(ticker->_prev, 30);
    });
}

TEST_F(Ticker, TheReleaseStepRunsOncePastThirtySecondsOfUnscaledTime) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        Frame(1);
        for (int frame = 0; frame < 29; ++frame) {
            Frame(1);
            LuaManager::Tick(0);
        }
        EXPECT_EQ(ticker->_prev, 0);
        Frame(1.5);
        LuaManager::Tick(0);
        const float first = ticker->_prev;
        EXPECT_GT(first, 30);
        Frame(1);
        LuaManager::Tick(0);
        EXPECT_EQ(ticker->_prev, first);
    });
}

TEST_F(Ticker, PauseGuardsDoNotNestAndAMissingTickerIsLogged) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        {
            LuaTickerPause outer;
            {
                LuaTickerPause inner;
                EXPECT_TRUE(ticker->paused());
            }
            EXPECT_FALSE(ticker->paused());
            outer.Dispose();
            outer.Dispose();
        }
        LuaManager::setTicker(nullptr);
        EXPECT_FALSE(ticker->_updator);
        const support::LogCapture log;
        LuaTickerPause none;
        none.Dispose();
        GlobalLogger::Release();
        EXPECT_THAT(log.messages(LogType::Error), ElementsAre(HasSubstr("the Lua ticker is missing")));
    });
}

TEST_F(LuaHost, ATickerWithoutItsModuleFailsToStart) {
    Serve({});
    StartHost();
    EXPECT_EQ(support::ErrorOf([] { LuaTicker().Start(); }), "GameTicker lost");
}

}  // namespace
}  // namespace keln
