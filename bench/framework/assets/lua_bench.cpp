#include <benchmark/benchmark.h>

#include "bench/support/allocation_report.h"
#include "framework/assets/lua/lua_manager.h"
#include "framework/assets/register_types.h"
#include "tests/framework/assets/lua/test_pages.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

/// A module of about 4 KiB, as game scripts go.
std::string ModuleSource() {
    std::string source = "local M = {}\n";
    for (int i = 0; i < 100; ++i) source += fmt::format("function M.f{0}(a, b) return a * {0} + b end\n", i);
    return source + "return M\n";
}

/// The host over one pack of a protected, scrambled page, and the same source in the clear.
struct Host {
    Host() {
        support::StartDrivenPlatform();
        RegisterAssetTypes();
        LuaManager::Init();
        pages =
            std::make_shared<TestPages>(folder, std::map<std::string, std::string>{{"hero", ProtectedPage(source)}});
        LuaBufferCollection::SetMeta(pages);
    }

    const std::string source = ModuleSource();
    support::TempFolder folder;
    std::shared_ptr<TestPages> pages;
};

Host& host() {
    static Host instance;
    return instance;
}

void RequireProtectedPage(benchmark::State& state) {
    Host& h = host();
    const LuaTable loaded = LuaManager::luaState()->globals().GetTable("package").GetTable("loaded");
    const support::AllocationReport report(state);
    for (auto _ : state) {
        loaded.Set("hero", Value());
        benchmark::DoNotOptimize(LuaManager::GetTable("hero"));
    }
    (void)h;
}
BENCHMARK(RequireProtectedPage);

void CompilePlainSource(benchmark::State& state) {
    Host& h = host();
    const support::AllocationReport report(state);
    for (auto _ : state) benchmark::DoNotOptimize(LuaManager::luaState()->Load(h.source, "@hero"));
}
BENCHMARK(CompilePlainSource);

void LookUpLoadedModule(benchmark::State& state) {
    host();
    LuaManager::GetTable("hero");
    const support::AllocationReport report(state);
    for (auto _ : state) benchmark::DoNotOptimize(LuaManager::GetTable("hero"));
}
BENCHMARK(LookUpLoadedModule);

}  // namespace
}  // namespace keln
