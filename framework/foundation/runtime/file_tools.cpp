#include "framework/foundation/runtime/file_tools.h"

#include <fmt/core.h>

#include <atomic>
#include <mutex>
#include <unordered_set>

#include "framework/foundation/runtime/asset_path.h"
#include "platform/core/atomic_file.h"
#include "platform/core/composite_format.h"
#include "platform/core/error.h"
#include "platform/core/file.h"
#include "platform/device/device.h"

namespace keln::FileTools {
namespace {

struct Roots {
    std::string streamAssetAssetsPath;
    std::string wwwStreamingAssetsPath;
    std::string persistentPath;
    std::string persistentCachePath;
    std::string persistentRuntimePath;
    std::string wwwPersistentCachePath;
};

struct State {
    const std::string dataPath = Device::dataPath();
    std::mutex startLock;
    // Written once under the lock, before `started` is set; read without it afterwards.
    Roots roots;
    std::atomic<bool> started = false;

    std::mutex internLock;
    std::unordered_set<std::string> interned;
};

State& GetState() {
    // Never freed: worker threads may read the roots while the process ends.
    static auto& state = *new State;
    return state;
}

const Roots& StartedRoots() {
    State& state = GetState();
    if (!state.started.load(std::memory_order_acquire)) {
        throw InvalidOperationError("The storage roots are not known before FileTools::Start.");
    }
    return state.roots;
}

/// Node-based, so a text once in the set stays where it is.
std::string_view Intern(std::string_view text) {
    State& state = GetState();
    const std::lock_guard lock(state.internLock);
    return *state.interned.emplace(text).first;
}

std::string_view LastName(std::string_view path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

void Start() {
    State& state = GetState();
    const std::lock_guard lock(state.startLock);
    if (state.started.load(std::memory_order_relaxed)) return;
    Roots& roots = state.roots;
    roots.streamAssetAssetsPath = Device::packedPath();
    roots.wwwStreamingAssetsPath = roots.streamAssetAssetsPath;
    roots.persistentPath = Device::persistentPath();
    roots.persistentCachePath = roots.persistentPath + "/cache";
    roots.persistentRuntimePath = roots.persistentPath + "/runTime";
    roots.wwwPersistentCachePath = "file://" + roots.persistentCachePath;
    state.started.store(true, std::memory_order_release);
}

bool started() { return GetState().started.load(std::memory_order_acquire); }

const std::string& dataPath() { return GetState().dataPath; }
const std::string& streamAssetAssetsPath() { return StartedRoots().streamAssetAssetsPath; }
const std::string& wwwStreamingAssetsPath() { return StartedRoots().wwwStreamingAssetsPath; }
const std::string& persistentPath() { return StartedRoots().persistentPath; }
const std::string& persistentCachePath() { return StartedRoots().persistentCachePath; }
const std::string& persistentRuntimePath() { return StartedRoots().persistentRuntimePath; }
const std::string& wwwPersistentCachePath() { return StartedRoots().wwwPersistentCachePath; }

std::string_view GetPath(std::string_view path) { return Intern(ToAssetsPath(path, dataPath())); }

std::string_view GetFolder(std::string_view file) {
    if (file.empty()) return Intern(file);
    std::string_view folder = GetPath(file);
    const size_t slash = folder.rfind('/');
    folder = slash == std::string_view::npos ? std::string_view() : folder.substr(0, slash);
    // "a//b" has the folder "a", and "/b" the empty one.
    while (folder.ends_with('/')) folder.remove_suffix(1);
    return Intern(folder);
}

std::string_view GetFileName(std::string_view path) {
    const std::string_view name = LastName(path);
    return Intern(name.substr(0, std::min(name.rfind('.'), name.size())));
}

std::string_view GetExtension(std::string_view path) {
    const std::string_view name = LastName(path);
    const size_t dot = name.rfind('.');
    return Intern(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
}

bool ReadFile(const std::string& file, Bytes& buffer) {
    std::optional<Bytes> content = ReadFileIfExists(file);
    buffer = content ? std::move(*content) : Bytes();
    return content.has_value();
}

void WriteFile(const std::string& file, std::string_view content) { WriteFileAtomically(file, content); }

void WriteFile(const std::string& file, ByteSpan buffer) { WriteFileAtomically(file, buffer); }

Bytes RemoveBom(Bytes ba) {
    if (ba.size() >= bom.size() && std::equal(bom.begin(), bom.end(), ba.begin())) ba.erase(ba.begin(), ba.begin() + 3);
    return ba;
}

std::string FileSize(int64_t size) {
    constexpr int64_t kKilo = 1024;
    constexpr int64_t kMega = 1024 * 1024;
    if (size < kKilo) return fmt::format("{0} B", size);
    if (size < 10 * kMega) return FormatComposite("{0:##.000}K", {static_cast<double>(size) / kKilo});
    return FormatComposite("{0:##.000}M", {static_cast<double>(size) / kMega});
}

}  // namespace keln::FileTools
