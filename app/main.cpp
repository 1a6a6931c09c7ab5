#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/android/stand_in_host.h"
#include "platform/core/atomic_file.h"
#include "platform/core/log.h"
#include "platform/desktop/desktop.h"
#include "platform/device/device.h"
#include "platform/device/frame_time.h"
#include "platform/register_types.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace {

using namespace platform;

/// With no window to close, a run needs some other end.
constexpr int kHeadlessFrames = 10;

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::string screenshot;
};

/// A headless run draws only for the sake of a screenshot. False, after saying why, when it cannot.
bool OpenDesktop(const Options& options, std::optional<Desktop>& desktop) {
    try {
        if (!options.headless || !options.screenshot.empty())
            desktop.emplace(DesktopOptions{.offscreen = options.headless});
        return true;
    } catch (const std::exception& error) {
        fmt::print(stderr, "keln-client: {}\n", error.what());
        return false;
    }
}

void RunFrames(const Options& options, std::optional<Desktop>& desktop) {
    constexpr std::chrono::microseconds kFrameLength(1'000'000 / 60);
    while (!Engine::quitRequested() && !(options.frames && Time::frameCount() >= *options.frames)) {
        const auto frameEnd = std::chrono::steady_clock::now() + kFrameLength;
        if (desktop) desktop->PumpEvents();
        Engine::RunFrame();
        if (!options.headless) std::this_thread::sleep_until(frameEnd);
    }
}

void RunClient(const Options& options, std::optional<Desktop>& desktop) {
    RegisterTypes();
    // The desktop has no application around the client, so this one plays it.
    Android::SetHost(std::make_shared<StandInHost>());
    Engine::Start([] { Scene::Load("Empty"); });
    RunFrames(options, desktop);
    if (!options.screenshot.empty()) WriteFileAtomically(options.screenshot, desktop->Screenshot().EncodePng());
    Log::Info(fmt::format("Keln {} ran {} frames of the scene \"{}\"", Device::engineVersion(), Time::frameCount(),
                          Scene::Active()->name()));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App commandLine("The Keln client", "keln-client");
    commandLine.add_flag("--headless", options.headless, "Run with no display, and so without waiting between frames");
    commandLine
        .add_option(
            "--frames", options.frames,
            fmt::format("Stop after this many frames; otherwise when the window closes, or after {} if headless",
                        kHeadlessFrames))
        ->check(CLI::Range(0, std::numeric_limits<int>::max()).description(""));
    commandLine.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG")->type_name("FILE");
    CLI11_PARSE(commandLine, argc, argv);
    if (options.headless && !options.frames) options.frames = kHeadlessFrames;

    std::optional<Desktop> desktop;
    if (!OpenDesktop(options, desktop)) return EXIT_FAILURE;
    const bool succeeded = Log::Guard(nullptr, [&] { RunClient(options, desktop); });
    Engine::Shutdown();
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
