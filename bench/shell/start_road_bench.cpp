#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "framework/assets/startup/hotfix_dll.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/android/stand_in_host.h"
#include "platform/core/file.h"
#include "platform/device/device.h"
#include "platform/modules/module_metadata.h"
#include "platform/reflect/conversion.h"
#include "platform/reflect/module.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "shell/register_types.h"
#include "shell/startup/game_starter.h"
#include "shell/startup/hotfix_meta.h"
#include "shell/startup/native_bridge.h"
#include "tests/framework/assets/startup/startup_road.h"

namespace shell {
namespace {

using namespace platform;

constexpr char kModule[] = "asm/hotfix/hotfix.bytes";

/// A packed release whose entry module is the tests' own, a site on loopback with its configuration page (hot loading
/// off), and a persistent folder that every launch shares, so that each one after the first is warm.
struct Release {
    support::TempFolder folder;
    const keln::net_test::ResourceSite site;
    std::string configUrl;

    Release() {
        const Bytes game = ReadFile(KELN_MODULE_FOLDER "/shell/hotfix.bytes");
        const std::string text(game.begin(), game.end());
        folder.Write("packed/version.ver", keln::startup_test::VersionFile(1));
        folder.Write("packed/bundle.ver",
                     keln::startup_test::CatalogueFile(1, {{kModule, 1, text}}, keln::AssetStorge::Stream));
        folder.Write(std::string("packed/") + kModule, text);
        site.Put("config.json",
                 Json::Object(
                     {{"LoginServerURL", "https://login"}, {"ResourceURL", site.RootOf("ok")}, {"HotAsset", "false"}})
                     .ToString());
        configUrl = site.RootOf("ok") + "/android/res/config.json";
    }
};

Release& SharedRelease() {
    static Release release;
    return release;
}

/// Wall time from the fork to the child's exit, and the child's peak resident size.
struct Launch {
    double seconds = 0;
    double peakMegabytes = 0;
    bool succeeded = false;
};

Launch RunInChild(const std::function<bool()>& body) {
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        bool done = false;
        try {
            done = body();
        } catch (const std::exception&) {
        }
        _exit(done ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    return {took.count(), static_cast<double>(usage.ru_maxrss) / 1024, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

/// One launch, from the registration of the client's types to the first step of the game's entry.
bool StartToEntry(const Release& release) {
    keln::RegisterShellTypes();
    Device::SetPaths({.packed = release.folder.PathOf("packed"),
                      .data = release.folder.PathOf("packed"),
                      .persistent = release.folder.PathOf("data")});
    Device::SetApplication("com.wexo.zu", "1.0.0");
    Android::SetHost(std::make_shared<StandInHost>(StandInHost::Settings{.console = [](std::string_view) {}}));
    keln::ThreadSystem::Setup();
    for (const std::string& name : HotfixMeta::metadatas()) {
        const std::string bare = name.substr(0, name.size() - 4);
        const std::string file = "packed/asm/metadata/" + bare + ".bytes";
        // The first launch writes them, before any is timed.
        if (std::filesystem::exists(release.folder.PathOf(file))) continue;
        const Bytes manifest = WriteMetadata(*Module::Find(bare == "keln" ? "assets" : bare));
        release.folder.Write(file, std::string(manifest.begin(), manifest.end()));
    }

    const Ref<SceneObject> boot = SceneObject::Create("Boot");
    boot->SetActive(false);
    const Ref<GameStarter> starter = boot->AddComponent<GameStarter>();
    boot->AddComponent<NativeBridge>();
    starter->args.androidPackage = "com.wexo.zu";
    starter->args.configURIs = {release.configUrl};
    starter->args.assemblies = {"hotfix"};
    boot->SetActive(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        Engine::RunFrame();
        if (const Module* game = keln::HotfixDll::TryGet("hotfix")) {
            if (FromValue<int32_t>(game->FindType("main.GameActivity")->Call("steps", {})) > 0) return true;
        }
    }
    return false;
}

void Report(benchmark::State& state, const std::function<bool()>& body) {
    double peak = 0;
    for (auto _ : state) {
        const Launch launch = RunInChild(body);
        if (!launch.succeeded) {
            state.SkipWithError("the launch did not reach its end");
            return;
        }
        state.SetIterationTime(launch.seconds);
        peak = std::max(peak, launch.peakMegabytes);
    }
    state.counters["peakMB"] = peak;
}

/// The baseline: a process that the client's libraries are already mapped into, ending at once.
void ForkAndExit(benchmark::State& state) {
    Report(state, [] { return true; });
}
BENCHMARK(ForkAndExit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

/// Warm and headless on loopback: the page lookup, the catalogue, the configuration page, the code module and seven
/// manifests, to the game's first step.
void StartRoadToEntry(benchmark::State& state) {
    const Release& release = SharedRelease();
    RunInChild([&] { return StartToEntry(release); });
    Report(state, [&] { return StartToEntry(release); });
}
BENCHMARK(StartRoadToEntry)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace shell
