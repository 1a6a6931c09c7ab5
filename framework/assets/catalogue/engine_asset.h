#pragma once

#include <fmt/core.h>

#include <memory>
#include <string>

#include "framework/assets/catalogue/asset.h"
#include "framework/assets/catalogue/bundle_collection.h"
#include "framework/runtime/tasks/co_task.h"
#include "platform/reflect/type.h"

namespace keln {

class CoroutineTask;

/// The load task that callers of the asset facade hold: the object, read live from its record, and how the load
/// went.
template <class T>
class IAssetTask : public ICoTask {
public:
    /// None until the object is loaded, and once it has been destroyed.
    virtual Ref<T> asset() const = 0;
};

class EngineAssetBase;

/// What an engine object's load task does whatever the object's type: it pins the object's bundles, has them opened,
/// then takes the object out of its bundle. It lives as long as its record keeps it or a caller holds it; its routine
/// refers to it but does not keep it, and is never stepped again once the task is disposed. Main thread.
class EngineLoadTask {
public:
    explicit EngineLoadTask(EngineAssetBase& asset) : _asset(&asset) {}
    EngineLoadTask(const EngineLoadTask&) = delete;
    EngineLoadTask& operator=(const EngineLoadTask&) = delete;
    virtual ~EngineLoadTask() { Dispose(); }

    /// Start the routine unless this task has one, running or ended; the first step runs at once, so an object that is
    /// there already, and a read whose bundles are all local, finish inside the call. A disposed task starts nothing.
    void Load() { Start(false); }
    void Read() { Start(true); }
    /// Stops the routine and unpins the bundles. The flags stay as they were.
    void Dispose();
    /// Disposes, and forgets the record, which is going away.
    void Detach();

    float progress() const { return _progress; }
    bool isDone() const { return _isDone; }
    bool error() const { return _error; }
    std::string errmsg() const { return _errmsg; }
    /// The record's object, read live; none once the record is gone.
    Ref<Object> object() const;

    /// The pinned bundles.
    const BundleCollection& bundles() const { return _bundles; }

protected:
    float _progress = 0;
    bool _isDone = false;
    bool _error = false;
    std::string _errmsg;
    EngineAssetBase* _asset;

private:
    void Start(bool reading);
    void StopRoutine();
    void Pin();
    Routine Run(bool reading);

    BundleCollection _bundles;
    std::shared_ptr<CoroutineTask> _routine;
    bool _started = false;
    bool _disposed = false;
};

/// What every engine object's record shares: its life mode, use count and load task. Main thread.
class EngineAssetBase : public AddressAsset, public IReleasableAsset {
public:
    EngineAssetBase() = default;
    EngineAssetBase(const EngineAssetBase&) = delete;
    EngineAssetBase& operator=(const EngineAssetBase&) = delete;
    ~EngineAssetBase() override;

    /// Only ever rises: RemoveImmediatorly 0, SceneLife 10, KeepForever 20.
    AssetLife lifeMode = AssetLife::RemoveImmediatorly;
    /// Moved by `Use` and `Release`, without bounds; it only steers `UnloadIfNotUsed`.
    int32_t _refcount = 0;

    /// Raise only.
    void SetLifeMode(AssetLife life) {
        if (static_cast<int32_t>(life) > static_cast<int32_t>(lifeMode)) lifeMode = life;
    }
    void Use() { ++_refcount; }
    void Release() { --_refcount; }

    /// Drops the load task when `life` reaches the life mode and the object need not stay.
    void ReleaseAsset(AssetLife life) override;
    /// Drops the load task when nobody uses the object and it need not stay.
    void UnloadIfNotUsed() override;
    virtual bool shouldKeepAlive() const { return false; }
    void Destory() override { DropTask(); }
    void DestroyImmediate() { DropTask(); }

    bool available() const override { return static_cast<bool>(loadedObject()); }
    /// The load task, or null when there is none.
    std::shared_ptr<EngineLoadTask> task() const { return _task; }

    /// The object as the loader sees it, and its type.
    virtual Ref<Object> loadedObject() const = 0;
    virtual void StoreObject(Ref<Object> object) = 0;
    virtual const Type& objectType() const = 0;

    /// Raises the life mode, makes and starts the task when there is none (the reading routine when `reading`), and
    /// returns the task; an existing one is returned as it is, finished or not.
    std::shared_ptr<EngineLoadTask> StartTask(AssetLife life, bool reading);

protected:
    virtual std::shared_ptr<EngineLoadTask> MakeTask() = 0;
    /// Disposes and forgets the task and sets the use count to 0. The object and the life mode stay.
    void DropTask();

    std::shared_ptr<EngineLoadTask> _task;
};

/// The record of one engine object of type `T`. Made through `std::make_shared`. Main thread.
template <class T>
class EngineAsset : public EngineAssetBase {
public:
    /// The load task of this record.
    class async_operation final : public EngineLoadTask, public IAssetTask<T> {
    public:
        using EngineLoadTask::EngineLoadTask;

        Ref<T> asset() const override { return _asset ? static_cast<EngineAsset*>(_asset)->nativeAsset : nullptr; }
        float progress() const override { return EngineLoadTask::progress(); }
        bool isDone() const override { return EngineLoadTask::isDone(); }
        bool error() const override { return EngineLoadTask::error(); }
        std::string errmsg() const override { return EngineLoadTask::errmsg(); }
    };

    Ref<T> nativeAsset;

    /// Raises the life mode; makes and starts the task when there is none, and returns the task, finished or not.
    std::shared_ptr<IAssetTask<T>> Load(AssetLife life) { return Typed(StartTask(life, false)); }
    /// The same with the reading routine, which opens local bundles at once and takes the object synchronously.
    std::shared_ptr<IAssetTask<T>> Read(AssetLife life) { return Typed(StartTask(life, true)); }
    /// The typed load task, or null when there is none.
    std::shared_ptr<async_operation> operation() const { return std::static_pointer_cast<async_operation>(_task); }

    Ref<Object> loadedObject() const override { return nativeAsset; }
    void StoreObject(Ref<Object> object) override { nativeAsset = object.template As<T>(); }
    const Type& objectType() const override { return TypeOf<T>(); }
    std::string ToString() const override { return fmt::format("{}: {}", TypeOf<T>().name(), file); }

protected:
    std::shared_ptr<EngineLoadTask> MakeTask() override { return std::make_shared<async_operation>(*this); }

private:
    static std::shared_ptr<IAssetTask<T>> Typed(const std::shared_ptr<EngineLoadTask>& task) {
        return std::static_pointer_cast<async_operation>(task);
    }
};

}  // namespace keln
