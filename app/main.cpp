#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/android/stand_in_host.h"
#include "platform/content/packed_file.h"
#include "platform/content/resources.h"
#include "platform/core/atomic_file.h"
#include "platform/core/log.h"
#include "platform/desktop/desktop.h"
#include "platform/device/device.h"
#include "platform/device/frame_time.h"
#include "platform/json/json.h"
#include "platform/net/http.h"
#include "platform/register_types.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "shell/register_types.h"

namespace {

using namespace platform;

/// With no window to close, a run needs some other end.
constexpr int kHeadlessFrames = 10;

/// The packed files' folder inside the package, and the file there that names the first scene.
constexpr std::string_view kPackedFolder = "assets";
constexpr std::string_view kApplicationFile = "application.json";

struct Options {
    std::string package;
    std::string data;
    std::string caFile;
    bool headless = false;
    std::optional<int> frames;
    std::string screenshot;
    int32_t width = 1280;
    int32_t height = 720;
};

/// "WxH" with both from 1 to 16384, as two numbers.
std::optional<std::pair<int32_t, int32_t>> ParseSize(std::string_view text) {
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos) return std::nullopt;
    const auto number = [](std::string_view digits) -> std::optional<int32_t> {
        int32_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 16384)
            return std::nullopt;
        return value;
    };
    const auto width = number(text.substr(0, cross)), height = number(text.substr(cross + 1));
    if (!width || !height) return std::nullopt;
    return std::pair{*width, *height};
}

/// The package, where its packed files are, and the scene it loads first.
struct Application {
    std::string file;
    std::string packedPath;
    std::string firstScene;
};

/// The package's first scene, or the empty scene without a package. None, after saying why in one line, when the
/// package cannot be opened.
std::optional<Application> OpenPackage(const Options& options) {
    if (options.package.empty()) return Application{{}, {}, "Empty"};
    const std::string package = std::filesystem::absolute(options.package).lexically_normal().string();
    const auto fail = [&](std::string_view why) {
        fmt::print(stderr, "keln-client: cannot open the package {}: {}\n", options.package, why);
        return std::nullopt;
    };
    std::error_code error;
    if (!std::filesystem::is_regular_file(package, error)) return fail("no such file");
    Application application{package, fmt::format("{}!/{}", package, kPackedFolder), {}};
    const std::string described = fmt::format("{}/{}", application.packedPath, kApplicationFile);
    try {
        if (!PackedFileExists(described))
            return fail(fmt::format("it is no ZIP archive with {}/{}", kPackedFolder, kApplicationFile));
        application.firstScene = Json::Parse(AsText(ReadPackedFile(described)))["firstScene"].AsText();
    } catch (const std::exception& fault) {
        return fail(fault.what());
    }
    if (application.firstScene.empty()) return fail(fmt::format("its {} names no first scene", kApplicationFile));
    return application;
}

/// The device's folders and the authorities that TLS trusts. False, after saying why, when they cannot be set.
bool SetUpDevice(const Options& options, const Application& application) {
    try {
        if (!options.package.empty()) {
            Device::SetPaths({.packed = application.packedPath,
                              .data = application.file,
                              .persistent = std::filesystem::absolute(options.data).lexically_normal().string()});
            keln::FileTools::Start();
        }
        if (!options.caFile.empty()) Http::SetExtraCaFile(options.caFile);
        return true;
    } catch (const std::exception& error) {
        fmt::print(stderr, "keln-client: {}\n", error.what());
        return false;
    }
}

/// A headless run draws only for the sake of a screenshot. False, after saying why, when it cannot.
bool OpenDesktop(const Options& options, std::optional<Desktop>& desktop) {
    try {
        if (!options.headless || !options.screenshot.empty())
            desktop.emplace(
                DesktopOptions{.width = options.width, .height = options.height, .offscreen = options.headless});
        return true;
    } catch (const std::exception& error) {
        fmt::print(stderr, "keln-client: {}\n", error.what());
        return false;
    }
}

/// Set by SIGTERM and SIGINT: the client then ends as a closed window ends it, at the end of the frame.
std::atomic<bool> terminated = false;
static_assert(std::atomic<bool>::is_always_lock_free);

/// A second signal ends the process at once, should the orderly end hang.
void Terminate(int signal) {
    if (!terminated.exchange(true, std::memory_order_relaxed)) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void QuitOnSignals() {
    struct sigaction action {};
    action.sa_handler = &Terminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void RunFrames(const Options& options, std::optional<Desktop>& desktop) {
    constexpr std::chrono::microseconds kFrameLength(1'000'000 / 60);
    while (!Engine::quitRequested() && !(options.frames && Time::frameCount() >= *options.frames)) {
        const auto frameEnd = std::chrono::steady_clock::now() + kFrameLength;
        if (terminated.load(std::memory_order_relaxed)) {
            Engine::RequestQuit();
            break;
        }
        if (desktop) desktop->PumpEvents();
        Engine::RunFrame();
        if (!options.headless) std::this_thread::sleep_until(frameEnd);
    }
}

void RunClient(const Options& options, const Application& application, std::optional<Desktop>& desktop) {
    RegisterTypes();
    keln::RegisterShellTypes();
    // The desktop has no application around the client, so this one plays it.
    Android::SetHost(std::make_shared<StandInHost>());
    // The start-up component plugs in here: the shell registers it, and the package's first scene holds it.
    Engine::Start([&] {
        if (options.package.empty())
            Scene::Load(application.firstScene);
        else
            Resources::LoadScene(application.firstScene);
    });
    RunFrames(options, desktop);
    if (!options.screenshot.empty()) WriteFileAtomically(options.screenshot, desktop->Screenshot().EncodePng());
    Log::Info(fmt::format("Keln {} ran {} frames of the scene \"{}\"", Device::engineVersion(), Time::frameCount(),
                          Scene::Active()->name()));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App commandLine("The Keln client", "keln-client");
    auto* package = commandLine
                        .add_option("--package", options.package,
                                    "The application package to run; without one, an empty scene is shown")
                        ->type_name("FILE");
    commandLine.add_option("--data", options.data, "The folder that the client keeps its files in")
        ->type_name("DIR")
        ->needs(package);
    package->needs(commandLine.get_option("--data"));
    commandLine.add_option("--ca-file", options.caFile, "A PEM file of further authorities for TLS to trust")
        ->type_name("FILE");
    commandLine.add_flag("--headless", options.headless, "Run with no display, and so without waiting between frames");
    commandLine
        .add_option(
            "--frames", options.frames,
            fmt::format("Stop after this many frames; otherwise when the window closes, or after {} if headless",
                        kHeadlessFrames))
        ->check(CLI::Range(0, std::numeric_limits<int>::max()).description(""));
    commandLine.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG")->type_name("FILE");
    std::string size;
    commandLine.add_option("--size", size, "The window's size in pixels, or the offscreen frame's (default: 1280x720)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](const std::string& text) { return ParseSize(text) ? std::string() : "expected WxH, e.g. 2400x1080"; },
            "", ""));
    CLI11_PARSE(commandLine, argc, argv);
    if (const auto parsed = ParseSize(size)) std::tie(options.width, options.height) = *parsed;
    if (options.headless && !options.frames) options.frames = kHeadlessFrames;
    QuitOnSignals();

    const std::optional<Application> application = OpenPackage(options);
    if (!application || !SetUpDevice(options, *application)) return EXIT_FAILURE;
    std::optional<Desktop> desktop;
    if (!OpenDesktop(options, desktop)) return EXIT_FAILURE;
    const bool succeeded = Log::Guard(nullptr, [&] { RunClient(options, *application, desktop); });
    // What the last frame queued after the ticker's turn would wait for a tick that never comes. The shutdown's own
    // lines, such as the requests that it aborts, are the quit's and not told.
    keln::GlobalLogger::Release();
    Engine::Shutdown();
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
