#include "native/navigation/scenes/scene_table.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "native/log_sink.h"

namespace tarnvek::Nav {
namespace {

constexpr int32_t kInfoLevel = 0;
constexpr int32_t kErrorLevel = 2;

struct SceneTable {
    /// The caller holds `gate`.
    std::shared_ptr<Scene> Find(intptr_t handle, const std::type_info& kind) const {
        const auto found = scenes.find(handle);
        if (found == scenes.end()) return nullptr;
        const Scene& scene = *found->second;
        return typeid(scene) == kind ? found->second : nullptr;
    }

    std::mutex gate;
    std::unordered_map<intptr_t, std::shared_ptr<Scene>> scenes;
    intptr_t nextHandle = 0;

    LogSink log;
};

SceneTable& Table() {
    static SceneTable table;
    return table;
}

}  // namespace

void SetLogger(CppLogCallback logger, int32_t logLevel) {
    Table().log.Install(logger, logLevel);
    Table().log.Emit("nav engine inited", kInfoLevel);
}

void Log(const std::string& text) { Table().log.Emit(text.c_str(), kErrorLevel); }

intptr_t Add(std::shared_ptr<Scene> scene) {
    SceneTable& table = Table();
    const std::lock_guard lock(table.gate);
    table.scenes.emplace(++table.nextHandle, std::move(scene));
    return table.nextHandle;
}

std::shared_ptr<Scene> Get(intptr_t handle, const std::type_info& kind) {
    SceneTable& table = Table();
    const std::lock_guard lock(table.gate);
    return table.Find(handle, kind);
}

int32_t Remove(intptr_t handle, const std::type_info& kind, int32_t error) {
    SceneTable& table = Table();
    std::shared_ptr<Scene> removed;  // Outlives the lock: a large scene takes a while to free.
    const std::lock_guard lock(table.gate);
    removed = table.Find(handle, kind);
    if (!removed) return error;
    table.scenes.erase(handle);
    return 0;
}

}  // namespace tarnvek::Nav
