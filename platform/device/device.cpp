/*
 * Holds one process-wide state and answers questions about the machine and the application from
 * it. Until the host calls SetPaths, SetPlatform and SetApplication, readers get build-time
 * defaults, empty texts or, for the persistent folder, an exception. Values that stand alone are
 * atomics, the application's texts sit behind the mutex, and the paths are written once and then
 * read without a lock. The model and the operating system are read from the system when first
 * asked for, and kept.
 */
#include "platform/device/device.h"

#include <fmt/core.h>
#include <sys/utsname.h>

#include <atomic>
#include <fstream>
#include <mutex>

#include "platform/core/error.h"

namespace platform {

std::string_view ToString(PlatformKind kind) { return kind == PlatformKind::Android ? "Android" : "Linux"; }

namespace Device {
namespace {

#ifdef __ANDROID__
constexpr PlatformKind kBuiltFor = PlatformKind::Android;
#else
constexpr PlatformKind kBuiltFor = PlatformKind::Linux;
#endif

struct State {
    std::atomic<PlatformKind> kind = kBuiltFor;
    std::atomic<bool> mobile = kBuiltFor == PlatformKind::Android;
    std::atomic<SleepTimeout> sleepTimeout = SleepTimeout::SystemDefault;

    /// Never changed once `hasPaths` is set, which is why they can be handed out by reference.
    Paths paths;
    std::atomic<bool> hasPaths = false;
    const Paths noPaths;

    std::mutex mutex;
    std::string applicationId;
    std::string applicationVersion = KELN_VERSION;
};

State& GetState() {
    // Never freed: background threads hold on to the paths while the process ends.
    static auto& state = *new State();
    return state;
}

// `noPaths` stands in until the paths are set, so there is something to refer to at any time. A
// caller who keeps that early reference goes on seeing empty texts, even after SetPaths.
const Paths& CurrentPaths() { return GetState().hasPaths ? GetState().paths : GetState().noPaths; }

// "/data/" becomes "/data". With nothing but slashes the search gives npos, and npos + 1 wraps to
// 0, so "/" becomes empty.
void DropClosingSlashes(std::string& path) { path.erase(path.find_last_not_of('/') + 1); }

utsname SystemNames() {
    utsname names{};
    uname(&names);
    return names;
}

std::string ReadModel() {
    // A PC's firmware ends the name with a line feed, an ARM board's with a NUL.
    for (const char* source : {"/sys/class/dmi/id/product_name", "/proc/device-tree/model"}) {
        std::ifstream file(source);
        std::string line;
        // An empty line has a readable '\0' at index 0, so it is passed over like a missing file.
        // Going through c_str() ends the result at the first NUL, which would otherwise stay
        // inside the string.
        if (std::getline(file, line) && line[0] != '\0') return line.c_str();
    }
    return SystemNames().machine;
}

std::string ReadOperatingSystem() {
    const utsname names = SystemNames();
    return fmt::format("{} {} {}", names.sysname, names.release, names.machine);
}

}  // namespace

void SetPaths(Paths paths) {
    // Trimmed before the check, so that a persistent folder of "/" counts as empty and is refused.
    for (std::string* path : {&paths.packed, &paths.data, &paths.persistent}) DropClosingSlashes(*path);
    if (paths.persistent.empty()) throw ArgumentError("The application needs a persistent folder.");

    State& state = GetState();
    // Held over both the test and the store, so that of two callers at once the second gets the
    // exception.
    const std::lock_guard lock(state.mutex);
    if (state.hasPaths) throw InvalidOperationError("The application's paths are already set.");
    state.paths = std::move(paths);
    // Stored last, because readers take no lock: whoever sees true must also see the finished
    // strings.
    state.hasPaths = true;
}

const std::string& packedPath() { return CurrentPaths().packed; }

const std::string& dataPath() { return CurrentPaths().data; }

const std::string& persistentPath() {
    if (!GetState().hasPaths) throw InvalidOperationError("There is no persistent folder before Device::SetPaths.");
    return GetState().paths.persistent;
}

const std::string& model() {
    static const std::string text = ReadModel();
    return text;
}

const std::string& operatingSystem() {
    static const std::string text = ReadOperatingSystem();
    return text;
}

PlatformKind platformKind() { return GetState().kind; }

bool isMobile() { return GetState().mobile; }

void SetPlatform(PlatformKind kind, bool isMobile) {
    GetState().kind = kind;
    GetState().mobile = isMobile;
}

std::string_view engineVersion() { return KELN_VERSION; }

std::string applicationId() {
    // The result is copied while the lock is held, since SetApplication may replace the string at
    // any time.
    const std::lock_guard lock(GetState().mutex);
    return GetState().applicationId;
}

std::string applicationVersion() {
    const std::lock_guard lock(GetState().mutex);
    return GetState().applicationVersion;
}

void SetApplication(std::string id, std::string version) {
    const std::lock_guard lock(GetState().mutex);
    GetState().applicationId = std::move(id);
    GetState().applicationVersion = std::move(version);
}

SleepTimeout sleepTimeout() { return GetState().sleepTimeout; }

void setSleepTimeout(SleepTimeout timeout) { GetState().sleepTimeout = timeout; }

}  // namespace Device
}  // namespace platform
