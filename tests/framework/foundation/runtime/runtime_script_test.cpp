#include <fmt/core.h>
#include <gmock/gmock.h>

#include "framework/foundation/register_types.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/foundation/runtime/system_time.h"
#include "platform/core/scope_exit.h"
#include "platform/device/device.h"
#include "platform/scene/scene.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/script_check.h"

namespace keln {
namespace {

using support::RunChunk;

TEST(RuntimeServices, ScriptsReachTheLoggerAndTheTime) {
    support::StartDrivenPlatform();
    RegisterFoundationTypes();
    const std::shared_ptr<LuaState> state = LuaState::Create();
    const support::LogCapture log;
    // The callback is the process's; the script replaces it.
    const ScopeExit restored([previous = GlobalLogger::debugInfoCb()] { GlobalLogger::setDebugInfoCb(previous); });
    // The frame count is the process's.
    SystemTime::Update();
    RunChunk(*state, fmt::format("frame = {}", SystemTime::GetFrame()));

    RunChunk(*state, R"(
        local logger, time = host.keln.GlobalLogger, host.keln.SystemTime
        assert(logger.HEAD == '[GlobalLog]' and logger.RETURN == '\r\n')
        logger.Log(true, "from a script")
        logger.Warn("careful")
        logger.Release()
        assert(time.GetFrame() == frame and time.GetTime() == 1700000000)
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
    // The pools destroy what comes back while the application quits.
    SystemTime::setApplicationQuit(false);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].message, "from a script\r\n");
    EXPECT_EQ(log.lines()[1].message, "[GlobalLog]careful\r\n");
}

TEST(RuntimeServices, ScriptsReachTheFilesAndTheirDigests) {
    support::StartDrivenPlatform();
    RegisterFoundationTypes();
    FileTools::Start();
    const std::shared_ptr<LuaState> state = LuaState::Create();
    RunChunk(*state, R"(
        local files = host.keln.FileTools
        local path = files.persistentRuntimePath .. '/notes.txt'
        assert(files.ReadFile(path) == nil)
        files.WriteFile(path, 'abc')
        assert(files.ReadFile(path) == 'abc' and files.GetExtension(path) == 'txt')
        assert(files.FileSize(1024) == '1.000K')
        local hash = host.keln.FileMD5(path)
        assert(hash:CalcHash().m0 == 0x90015098 and hash.done == 3)
        assert(host.keln.FileHash.ComputeMD5('abc') == '900150983cd24fb0d6963f7d28e17f72')
        assert(host.keln.FileHash.hash_to_string('\x01\xab') == '01ab')
        assert(files.bom == '\xEF\xBB\xBF' and files.RemoveBom(files.bom .. 'x') == 'x')
        assert(files.RemoveBom('\xEF\xBB') == '\xEF\xBB')
        files.Start()
        assert(files.started and files.persistentCachePath == files.persistentPath .. '/cache')
        assert(host.keln.Encruption.Md5Bytes('abc') == host.keln.Encruption.Md5('abc'))
    )");
}

TEST(RuntimeServices, ScriptsReachTheRootsAndThePools) {
    support::StartDrivenPlatform();
    RegisterFoundationTypes();
    Scene::Load("level");
    // The pools are the process's, and the long-lived root outlives the scene.
    const ScopeExit cleared([] {
        SceneObjectPool::ClearPool(LifeMode::LongLife);
        SceneObjectPool::ClearPool(LifeMode::SceneLife);
        DestroyImmediate(SceneObjectUtils::longLiveObject());
    });
    const std::shared_ptr<LuaState> state = LuaState::Create();
    RunChunk(*state, R"(
        local utils, pool, modes = host.keln.SceneObjectUtils, host.keln.SceneObjectPool, host.keln.LifeMode
        assert(utils.longLiveObject.name == 'LongLive Base')
        local spark = host.platform.SceneObject('Spark')
        local one = pool.Get(spark, modes.SceneLife)
        assert(one.name == 'Spark' and pool.IsSamePrefab(one, pool.Get(spark, modes.SceneLife)))
        pool.Back(one)
        assert(not one.activeSelf and pool.TryGet('Spark', modes.SceneLife) == one)
        assert(pool.GetStatusInfo() == 'gpool:LongLife count= 0\r\ngpool:SceneLife count= 1\r\n')
        assert(utils.GetFullPath(one.transform) == 'Scene Life Base/Spark')
        local touch = host.keln.TouchInfo()
        touch.type = host.keln.TouchEventType.Click
        assert(touch.type == host.keln.TouchEventType.Click)
    )");
}

}  // namespace
}  // namespace keln
