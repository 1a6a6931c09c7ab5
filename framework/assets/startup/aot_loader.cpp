/*
 * Drives start-up as one chain of routines that run their tasks strictly one after another. The
 * local version and the module record are read first, since later tasks compare the remote release
 * against them; tasks pass their findings on through the loader's public fields. The record files
 * are written only after the whole update group has succeeded, and the code modules are loaded
 * after that in every start. A task that ends in error holds the chain for ever, so nothing behind
 * it runs.
 */
#include "framework/assets/startup/aot_loader.h"

#include <fmt/core.h>

#include <filesystem>

#include "framework/assets/bridge/native_manager.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/assets/startup/aot_tasks.h"
#include "framework/assets/startup/assembly_tasks.h"
#include "framework/assets/startup/break_step.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/runtime/net/file_asset.h"
#include "platform/core/error.h"
#include "platform/core/log.h"

namespace keln {
namespace {

template <class... Task>
std::vector<std::unique_ptr<AppAotTask>> Tasks() {
    // A vector of unique_ptr cannot be filled from an initializer list, which would copy. The
    // comma fold pushes left to right, so the template arguments give the running order.
    std::vector<std::unique_ptr<AppAotTask>> tasks;
    (tasks.push_back(std::make_unique<Task>()), ...);
    return tasks;
}

}  // namespace

std::string AppAotTask::qualifiedName() const { return "keln.assetdb." + std::string(className()); }

Routine AppAotLoader::Start() { return Run(shared_from_this()); }

// `self` is taken by value, so the routine's frame co-owns the loader and the member routines
// below can use it through plain `this`.
Routine AppAotLoader::Run(std::shared_ptr<AppAotLoader> self) {
    NativeManager::Start();
    self->ReadLocalVersion();
    self->ReadRecord();
    Routine group = self->RunGroup();
    co_await group;
    Routine load = self->RunTasks(Tasks<AppAot_LoadHotfix, AppAot_LoadHotMeta>());
    co_await load;
    self->CleanUp();
}

// Each early return leaves the record files as they were; Run then still loads modules from the
// record or the package. The configuration task has to come before the hot-loading test, as its
// page sets that switch.
Routine AppAotLoader::RunGroup() {
    Routine first = RunTasks(Tasks<AppAot_Sdk, AppAot_InitAssetDB, AppAot_LoadConfig>());
    co_await first;
    if (!AssetUtils::isHotloadSupported()) co_return;
    Routine version = RunTasks(Tasks<AppAot_LoadVersion, AppAot_LoadBar>());
    co_await version;
    // Set by AppAot_LoadVersion. With local version 12 and remote 12 it stays false, and nothing
    // is downloaded or written.
    if (!remoteHigh) co_return;
    Routine update = RunTasks(Tasks<AppAot_LoadAssetDB, AppAot_LoadAssembly>());
    co_await update;
    WriteRecords();
}

Routine AppAotLoader::RunTasks(std::vector<std::unique_ptr<AppAotTask>> tasks) {
    for (const std::unique_ptr<AppAotTask>& task : tasks) {
        task->entity = this;
        Routine pause = BreakStep::Pause("Before " + std::string(task->className()));
        co_await pause;
        Routine work = task->Start();
        // Stepped by hand instead of awaited, so that the task's progress reaches the bar after
        // each frame. The bar is looked up anew each time, since AppAot_LoadBar may set it midway.
        while (work.Step()) {
            if (IValueField<float>* field = progressBar()) field->SetValue(task->progress);
            co_yield Wait::Frame();
        }
        if (task->error) {
            GlobalLogger::Error(fmt::format("{0} error: {1}", task->qualifiedName(), task->errmsg));
            // Start-up stays here for good: nothing later may run on top of a failed step.
            for (;;) co_yield Wait::Frame();
        }
    }
}

void AppAotLoader::setBar(Ref<Component> widget) {
    barWidget = widget;
    bar = widget ? dynamic_cast<IValueField<float>*>(widget.get()) : nullptr;
}

// The raw `bar` pointer cannot tell that its widget has been destroyed, so the reference is asked
// first.
IValueField<float>* AppAotLoader::progressBar() const { return barWidget ? bar : nullptr; }

void AppAotLoader::ReadLocalVersion() {
    localVer = {};
    // The flag matters beyond this method: CheckCachedRelease holds the record to a whole release
    // only when it is true. If neither file can be read, localVer stays at version zero.
    _localFromCache = ReadVersionFile(localVer, HotfixDll::asmVersionFile());
    if (_localFromCache) return;
    try {
        VersionData packaged;
        if (packaged.ReadStream()) localVer = packaged;
    } catch (const Error& e) {
        Log::Warning(fmt::format("packed {0} is damaged: {1}", VersionData::FILE, e.what()));
    }
}

void AppAotLoader::ReadRecord() {
    try {
        asmRecord.Read(HotfixDll::asmRecordFile());
    } catch (const Error& e) {
        // The record cannot say what the cache holds, so neither it nor the version it was written with counts:
        // this start compares against the packed version and fetches the modules again.
        Log::Error(fmt::format("{0} discarded: {1}", HotfixDll::asmRecordFile(), e.what()));
        // A failed read can leave the entries put before the damaged one, so they are cleared
        // here.
        asmRecord.assemblies.Clear();
        std::error_code ignored;
        std::filesystem::remove(HotfixDll::asmRecordFile(), ignored);
        std::filesystem::remove(HotfixDll::asmVersionFile(), ignored);
        ReadLocalVersion();
    }
}

void AppAotLoader::WriteRecords() {
    // The record goes first. If writing it throws, the old version file still stands and the next
    // start sees the remote release as higher; the other order could announce a release that the
    // record does not hold.
    asmRecord.Write(HotfixDll::asmRecordFile());
    remoteVer.Write(HotfixDll::asmVersionFile());
}

void AppAotLoader::CleanUp() {
    if (go) DestroyImmediate(Ref<Object>(go));
    if (asset) asset->ReleaseAsset(AssetLife::SceneLife);
}

bool ReadVersionFile(VersionData& version, const std::string& file) {
    try {
        // Read into a local first, so that a file that fails halfway leaves the caller's version
        // untouched.
        VersionData read;
        if (!read.Read(file)) return false;
        version = read;
        return true;
    } catch (const Error& e) {
        Log::Warning(fmt::format("{0} is damaged: {1}", file, e.what()));
        return false;
    }
}

namespace AotLoaderFactory {
std::shared_ptr<IAotLoader> GetLoader() { return std::make_shared<AppAotLoader>(); }
}  // namespace AotLoaderFactory

}  // namespace keln
