/*
 * Measures calls between Lua and C++ in both directions. The same small functions are bound twice,
 * through the platform's registration and by hand with the Lua API, and the paired benchmarks run
 * identical statements against both, so their difference is the price of the registered binding.
 */
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "bench/support/allocation_report.h"
#include "platform/reflect/registration.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene_object.h"
#include "platform/script/lua_state.h"
#include "tests/support/driven_frames.h"

namespace platform {
namespace {

struct Tally : Behaviour {
    // This is an exclusive or, not a sum. Over a batch, the numbers 1 to 1000 combine to 1000, so
    // count alternates between 0 and 1000 at the ends of batches and never overflows.
    int32_t Add(int32_t amount) { return count ^= amount; }

    int32_t count = 0;
};

int32_t Twice(int32_t number) { return 2 * number; }

int AddByHand(lua_State* L) {
    Tally* tally = *static_cast<Tally**>(luaL_checkudata(L, 1, "Tally"));
    lua_pushinteger(L, tally->Add(static_cast<int32_t>(luaL_checkinteger(L, 2))));
    return 1;
}

int TwiceByHand(lua_State* L) {
    lua_pushinteger(L, Twice(static_cast<int32_t>(luaL_checkinteger(L, 1))));
    return 1;
}

// The userdata holds a bare pointer and owns nothing, so the tally must outlive its use from Lua.
// The metatable's name must match the one AddByHand checks.
void BindByHand(lua_State* L, Tally& tally) {
    *static_cast<Tally**>(lua_newuserdatauv(L, sizeof(Tally*), 0)) = &tally;
    luaL_newmetatable(L, "Tally");
    lua_newtable(L);
    lua_pushcfunction(L, &AddByHand);
    lua_setfield(L, -2, "Add");
    // The method table goes into the metatable, which the next call attaches to the userdata left
    // below it on the stack.
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "byHand");
    lua_register(L, "twiceByHand", &TwiceByHand);
}

std::shared_ptr<LuaState> PrepareState() {
    support::StartDrivenPlatform();
    // The type stays registered for the whole process, while this function runs again for each
    // benchmark.
    if (!TypeOf<Tally>().module()) {
        RegisterClass<Tally, Behaviour>(Module::Create("lua_bench"), "Tally")
            .Field("count", &Tally::count)
            .Method("Add", &Tally::Add)
            .StaticMethod("Twice", &Twice);
    }
    const auto lua = LuaState::Create();
    const Ref<Tally> tally = SceneObject::Create("object")->AddComponent<Tally>();
    lua->globals().Set("tally", tally);
    BindByHand(lua->native(), *tally);
    return lua;
}

/// Budget: a registered method in 3 times the time of its twin bound by hand.
void LuaRuns(benchmark::State& state, const std::string& subject, const std::string& statement) {
    constexpr int kBatch = 1000;
    const auto lua = PrepareState();
    // The subject is looked up once per call, before the loop. The dots stand for the argument of
    // Call, so one call from the host runs the statement 1,000 times and its own cost is spread
    // thin.
    const LuaFunction loop = lua->Load("local it = " + subject + " for i = 1, ... do " + statement + " end", "loop");
    const support::AllocationReport allocations(state);
    while (state.KeepRunningBatch(kBatch)) loop.Call(kBatch);
}
BENCHMARK_CAPTURE(LuaRuns, MethodByHand, "byHand", "it:Add(i)");
BENCHMARK_CAPTURE(LuaRuns, Method, "tally", "it:Add(i)");
// Wrapped in a table so that the twin also pays for finding Twice by name on each turn. The
// Function pair fetches it beforehand and times the bare call.
BENCHMARK_CAPTURE(LuaRuns, StaticMethodByHand, "{ Twice = twiceByHand }", "it.Twice(i)");
BENCHMARK_CAPTURE(LuaRuns, StaticMethod, "host.Tally", "it.Twice(i)");
BENCHMARK_CAPTURE(LuaRuns, FunctionByHand, "twiceByHand", "it(i)");
BENCHMARK_CAPTURE(LuaRuns, Function, "host.Tally.Twice", "it(i)");
// Tally does not declare this method and has started no routines, so what is timed is mostly the
// lookup and the call.
BENCHMARK_CAPTURE(LuaRuns, InheritedMethod, "tally", "it:StopAllRoutines()");
BENCHMARK_CAPTURE(LuaRuns, FieldRead, "tally", "local count = it.count");
BENCHMARK_CAPTURE(LuaRuns, VectorSum, "host.platform.Vector3.one", "local sum = it + it");

void HostCallsLua(benchmark::State& state) {
    const auto lua = PrepareState();
    // Declared after the state, so it is destroyed before the state it came from.
    const auto function = lua->Run<Delegate<double(double)>>("return function(now) return now end");
    const support::AllocationReport allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(function(1.5));
}
BENCHMARK(HostCallsLua);

}  // namespace
}  // namespace platform
