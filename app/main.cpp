#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <chrono>
#include <thread>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/frame_time.h"
#include "platform/register_types.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace {

using namespace platform;

struct Options {
    bool headless = false;
    int frames = 10;
};

void RunFrames(const Options& options) {
    constexpr std::chrono::microseconds kFrameLength(1'000'000 / 60);
    while (!Engine::quitRequested() && Time::frameCount() < options.frames) {
        const auto frameEnd = std::chrono::steady_clock::now() + kFrameLength;
        Engine::RunFrame();
        if (!options.headless) std::this_thread::sleep_until(frameEnd);
    }
}

void RunClient(const Options& options) {
    RegisterTypes();
    Engine::Start([] { Scene::Load("Empty"); });
    RunFrames(options);
    Log::Info(fmt::format("Keln {} ran {} frames of the scene \"{}\"", Device::engineVersion(), Time::frameCount(),
                          Scene::Active()->name()));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App commandLine("The Keln client", "keln-client");
    commandLine.add_flag("--headless", options.headless, "Run with no display, and so without waiting between frames");
    commandLine.add_option("--frames", options.frames, "Stop after this many frames")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()).description(""))
        ->capture_default_str();
    CLI11_PARSE(commandLine, argc, argv);

    const bool succeeded = Log::Guard(nullptr, [&] { RunClient(options); });
    Engine::Shutdown();
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
