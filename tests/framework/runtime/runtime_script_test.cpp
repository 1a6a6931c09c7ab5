#include <gmock/gmock.h>

#include "framework/runtime/register_types.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

void RunChunk(LuaState& state, std::string_view chunk) {
    try {
        state.Run(chunk, "=test");
    } catch (const LuaError& error) {
        ADD_FAILURE() << error.what() << "\n" << error.traceback();
    }
}

TEST(RuntimeScripts, ATableTicksInAHeapAndTheTasksAreReachable) {
    support::StartDrivenPlatform();
    RegisterRuntimeTypes();
    const std::shared_ptr<LuaState> state = LuaState::Create();
    RunChunk(*state, R"(
        local K = host.keln
        local heap = K.TickerHeap(0.5)
        local seen = {}
        local ticker = { Tick = function(self, now) seen[#seen + 1] = now end }
        assert(heap:Add(ticker) and not heap:Add(ticker) and heap.size == 1)
        heap:Execute(10)
        heap:Execute(10.6)
        assert(#seen == 1 and seen[1] == 10.5)
        assert(heap:Contains(ticker) and heap:Remove(ticker) and heap.size == 0)

        local cache = K.InvalidateCache(K.InvalidateType.Style | K.InvalidateType.Data)
        assert(cache:Contains(K.InvalidateType.Data) and not cache:Contains(K.InvalidateType.Size))
        assert(tostring(cache) == "Style, Data")
        assert(K.ThreadSystem.isMainThread and K.ThreadSystem.THREAD_COUNT == 7)
        K.CoroutineTask.BackMainThread(function() handedBack = true end)
    )");
    CoroutineTask::Update();
    RunChunk(*state, "assert(handedBack)");
}

}  // namespace
}  // namespace keln
