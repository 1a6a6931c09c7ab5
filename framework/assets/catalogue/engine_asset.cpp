#include "framework/assets/catalogue/engine_asset.h"

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/content/bundle.h"

namespace keln {

Ref<Object> EngineLoadTask::object() const { return _asset ? _asset->loadedObject() : nullptr; }

void EngineLoadTask::Start(bool reading) {
    if (_disposed || _started) return;
    _started = true;
    auto started = CoroutineTask::StartCoroutine(Run(reading), LifeMode::LongLife);
    // The first step may have ended the routine, which then comes back as none, or disposed this task, which could not
    // stop a routine that it did not hold yet.
    if (_disposed) {
        if (started) started->Cancel();
        return;
    }
    _routine = std::move(started);
}

void EngineLoadTask::StopRoutine() {
    if (!_routine) return;
    const bool wasRunning = !_routine->isDone();
    _routine->Cancel();
    _routine.reset();
    // The routine's own lock goes only when its frame does, a pass later; by then a newer load may hold the entry.
    if (wasRunning && _asset) Asset::RemoveLoading(_asset);
}

void EngineLoadTask::Dispose() {
    _disposed = true;
    StopRoutine();
    _bundles.Unlock();
}

void EngineLoadTask::Detach() {
    Dispose();
    _asset = nullptr;
}

void EngineLoadTask::Pin() {
    _bundles.Unlock();
    _asset->FindRelativeBundleData(_bundles);
    _bundles.Lock();
}

Routine EngineLoadTask::Run(bool reading) {
    const Asset::loading_lock lock(*_asset);
    // An object that is still there finishes at once, but is pinned too: its bundle may be held only by another task,
    // and would otherwise be unloaded with it under a load that reported success.
    if (_asset->loadedObject()) {
        Pin();
        _isDone = true;
        co_return;
    }
    Pin();
    const std::shared_ptr<BundleCollectionLoader> loader = reading ? _bundles.Read() : _bundles.Load();
    while (!loader->isDone()) {
        _progress = loader->progress();
        co_yield Wait::Frame();
    }
    if (loader->error()) {
        _error = true;
        _isDone = true;
        _errmsg = loader->errmsg();
        co_return;
    }
    const Ref<Bundle> bundle = _asset->GetNativeBundle();
    if (!bundle) {
        _error = true;
        _isDone = true;
        co_return;
    }
    Ref<Object> loaded;
    if (reading) {
        loaded = bundle->Load(_asset->file, _asset->objectType());
    } else {
        const std::shared_ptr<AssetRequest> request = bundle->LoadAsync(_asset->file, _asset->objectType());
        while (!request->isDone()) co_yield Wait::Frame();
        loaded = request->asset();
    }
    _isDone = true;
    _asset->StoreObject(loaded);
    if (!_asset->loadedObject()) _error = true;
}

EngineAssetBase::~EngineAssetBase() {
    if (_task) _task->Detach();
}

std::shared_ptr<EngineLoadTask> EngineAssetBase::StartTask(AssetLife life, bool reading) {
    SetLifeMode(life);
    if (_task) return _task;
    // Kept before it starts, so that whatever its first step reaches finds it; and held here, since that may drop it.
    const auto task = MakeTask();
    _task = task;
    if (reading) {
        task->Read();
    } else {
        task->Load();
    }
    return task;
}

void EngineAssetBase::DropTask() {
    if (const auto task = std::exchange(_task, nullptr)) task->Dispose();
    _refcount = 0;
}

void EngineAssetBase::ReleaseAsset(AssetLife life) {
    if (static_cast<int32_t>(life) >= static_cast<int32_t>(lifeMode) && !shouldKeepAlive()) DropTask();
}

void EngineAssetBase::UnloadIfNotUsed() {
    if (_refcount <= 0 && !shouldKeepAlive()) DropTask();
}

}  // namespace keln
