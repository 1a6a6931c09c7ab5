/*
 * Keeps scenes of different kinds in one process-wide table and shares ownership of them by
 * integer handle. Lookups and removals also name the kind, so a handle of one kind finds nothing
 * when it is used as another. The logger lives in the same object.
 */
#include "native/navigation/scenes/scene_table.h"

#include <typeinfo>
#include <utility>

#include "native/handle_table.h"
#include "native/log_sink.h"

namespace tarnvek::Nav {
namespace {

constexpr int32_t kInfoLevel = 0;
constexpr int32_t kErrorLevel = 2;

struct SceneTable {
    HandleTable<Scene> scenes;
    LogSink log;
};

// Built on first use; C++ lets only one thread build it.
SceneTable& Table() {
    static SceneTable table;
    return table;
}

// Matches the exact dynamic type, which is what allows the static cast in the header's Get.
bool IsOfKind(const Scene& scene, const std::type_info& kind) { return typeid(scene) == kind; }

}  // namespace

void SetLogger(CppLogCallback logger, int32_t logLevel) {
    Table().log.Install(logger, logLevel);
    Table().log.Emit("nav engine inited", kInfoLevel);
}

void Log(const std::string& text) { Table().log.Emit(text.c_str(), kErrorLevel); }

intptr_t Add(std::shared_ptr<Scene> scene) { return Table().scenes.Add(std::move(scene)); }

std::shared_ptr<Scene> Get(intptr_t handle, const std::type_info& kind) {
    std::shared_ptr<Scene> scene = Table().scenes.Find(handle);
    return scene && IsOfKind(*scene, kind) ? scene : nullptr;
}

int32_t Remove(intptr_t handle, const std::type_info& kind, int32_t error) {
    return Table().scenes.Remove(handle, [&](const Scene& scene) { return IsOfKind(scene, kind); }) ? 0 : error;
}

}  // namespace tarnvek::Nav
