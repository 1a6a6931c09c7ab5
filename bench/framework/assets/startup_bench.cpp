#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "framework/assets/startup/aot_loader.h"
#include "framework/assets/startup/assembly_record.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/load_queue.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/device/device.h"
#include "platform/device/frame_time.h"
#include "tests/framework/assets/startup/startup_road.h"
#include "tests/support/loopback_server.h"

// A warm start on loopback: the update was fetched by an earlier run, so start-up asks for the start reply, reads the
// catalogue, fetches the configuration page and the remote version, finds nothing newer, checks the cached module
// against its record and loads it. Frames run back to back.

namespace keln {
namespace {

using startup_test::CatalogueFile;
using startup_test::HotfixModule;
using startup_test::Md5;
using startup_test::VersionFile;

double MaxResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

/// One frame, as long as it really took: transfers judge stalls by the clock.
void RunFrame() {
    static auto last = std::chrono::steady_clock::now();
    const auto now = std::chrono::steady_clock::now();
    Clock::Advance(std::chrono::duration<double>(now - last).count());
    last = now;
    Time::BeginFrame();
    CoroutineTask::Update();
    GlobalLogger::Release();
}

/// The client's folders as a second launch finds them, and the operator's site.
struct WarmClient {
    WarmClient() {
        Device::SetPaths({.packed = packed.path(), .data = packed.path(), .persistent = persistent.path()});
        startup_test::StartupRoad::StartClient();
        const std::string module = "asm/hotfix/hotfix.bytes";
        packed.Write("version.ver", VersionFile(1));
        packed.Write("bundle.ver", CatalogueFile(1, {{module, 1, HotfixModule(1)}}, AssetStorge::Stream));
        const std::string hash = Md5(HotfixModule(2));
        persistent.Write("cache/" + module + "." + hash, HotfixModule(2));
        persistent.Write("cache/assembly_version.ver", VersionFile(2));
        AssemblyRecord record;
        record.assemblies.Put({module, 2, HashCode::Parse(hash), std::ssize(HotfixModule(2))});
        record.Write(HotfixDll::asmRecordFile());
        site.Serve("/config.json",
                   Json::Object({{"ResourceURL", site.UrlOf("/site")}, {"HotAsset", "true"}}).ToString());
        site.Serve("/site/android/res/version.ver", VersionFile(2));
        NativeManager::debugConfigHttp() = site.UrlOf("/config.json");
    }

    support::TempFolder packed;
    support::TempFolder persistent;
    support::LoopbackServer site;
};

WarmClient& Client() {
    static WarmClient client;
    return client;
}

/// The whole warm start, once per process: the module is loaded from bytes only the first time.
void WarmStartToEntry(benchmark::State& state) {
    Client();
    const double residentBefore = MaxResidentMiB();
    int64_t frames = 0;
    for (auto _ : state) {
        auto loader = AotLoaderFactory::GetLoader();
        loader->setAssemblies({"hotfix"});
        Routine start = loader->Start();
        while (start.Step()) {
            RunFrame();
            if (++frames > 1'000'000) {
                state.SkipWithError("start-up did not end");
                break;
            }
        }
        if (!HotfixDll::TryGet("hotfix")) state.SkipWithError("no module");
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["rss_MiB"] = MaxResidentMiB();
    state.counters["rss_growth_MiB"] = MaxResidentMiB() - residentBefore;
}
BENCHMARK(WarmStartToEntry)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

/// The baseline: the two page fetches of that start alone, through the same queue and frames.
void BareRequests(benchmark::State& state) {
    Client();
    int64_t frames = 0;
    for (auto _ : state) {
        for (const char* path : {"/config.json", "/site/android/res/version.ver"}) {
            auto request = std::make_shared<Req_Bytes>();
            request->url = Client().site.UrlOf(path);
            const auto running = AssetDB::loader().Load<Bytes, Req_Bytes>(request, nullptr, true);
            while (!running->isDone) {
                RunFrame();
                ++frames;
            }
        }
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BareRequests)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace keln
